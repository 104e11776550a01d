// Output gathered in a fixed buffer and written in large blocks: a table of
// a million rows is one write per 64 KiB, with no allocation per row.
#ifndef EWMIX_PROPS_OUTPUT_BUFFER_HPP
#define EWMIX_PROPS_OUTPUT_BUFFER_HPP

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace ewmix_props {

class OutputBuffer {
 public:
  explicit OutputBuffer(std::FILE* file) : file_(file) {}
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  // Room for at least `n` more characters (n at most the buffer's size);
  // write into it, then hand the end to commit().
  char* reserve(std::size_t n) {
    if (size_ - used_ < n) drain();
    return data_ + used_;
  }
  void commit(const char* end) { used_ = static_cast<std::size_t>(end - data_); }

  void put(char c) { *reserve(1) = c, ++used_; }
  void put(const char* text, std::size_t n) {
    if (n > size_) {
      drain();
      write(text, n);
      return;
    }
    std::memcpy(reserve(n), text, n);
    used_ += n;
  }
  void put(const std::string& text) { put(text.data(), text.size()); }
  // Text already written may be written again while it is still in the
  // buffer: where it starts, and which filling of the buffer it belongs to
  // (every write to the stream starts a new one).
  std::size_t offset() const { return used_; }
  std::size_t filling() const { return fillings_; }
  // Writes again the `n` characters at `offset` of the current filling;
  // room for them must have been reserved.
  void repeat(std::size_t offset, std::size_t n) {
    std::memcpy(data_ + used_, data_ + offset, n);
    used_ += n;
  }
  void put(const char* text) { put(text, std::strlen(text)); }
  void pad(std::size_t n) {
    std::memset(reserve(n), ' ', n);
    used_ += n;
  }

  // Writes what is buffered and flushes the stream. Output that could not
  // be written (a full disk, a closed pipe) is an error like any other, not
  // a silent success: throws std::runtime_error.
  void finish() {
    drain();
    if (!failed_ && (std::fflush(file_) != 0 || std::ferror(file_) != 0)) fail();
    if (failed_) {
      throw std::runtime_error(std::string("cannot write the output") +
                               (error_ != 0 ? std::string(": ") + std::strerror(error_) : ""));
    }
  }
  // Whether a write has failed; the rest could not be written either.
  bool failed() const { return failed_; }

 private:
  void drain() {
    write(data_, used_);
    used_ = 0;
    ++fillings_;
  }
  void write(const char* text, std::size_t n) {
    if (!failed_ && n != 0 && std::fwrite(text, 1, n, file_) != n) fail();
  }
  // The first failure, with the reason the system gave for it.
  void fail() {
    failed_ = true;
    error_ = errno;
  }

  static constexpr std::size_t size_ = 1 << 16;
  std::FILE* file_;
  std::size_t used_ = 0;
  std::size_t fillings_ = 0;
  bool failed_ = false;
  int error_ = 0;
  char data_[size_] = {};
};

}  // namespace ewmix_props

#endif  // EWMIX_PROPS_OUTPUT_BUFFER_HPP

function ewmix_mex_test(reference_file)
% The MEX gateway in Octave: bit for bit the library on the 10,000 points
% reference_points wrote, implicit expansion as MATLAB has it, the range
% warning and the errors with their identifiers. Exits 1 on a failure.
  failures = 0;
  function check(ok, what)
    if ~ok
      failures = failures + 1;
      printf('FAIL: %s\n', what);
    end
  end
  % Bits, with one rule for NaN: any NaN matches any NaN.
  function ok = same(a, b)
    ok = isequal(size(a), size(b)) && ...
         all((typecast(a(:), 'uint64') == typecast(b(:), 'uint64')) | (isnan(a(:)) & isnan(b(:))));
  end
  function id = error_of(f)
    id = '';
    try
      f();
    catch err
      id = err.identifier;
    end
  end

  n = 10000;
  fid = fopen(reference_file, 'r');
  data = fread(fid, 7 * n + 2, 'double');
  fclose(fid);
  T = data(1:n);  x1 = data(n+1:2*n);  x2 = data(2*n+1:3*n);
  expected = reshape(data(3*n+1:7*n), n, 4);
  names = {'mean_molar_mass', 'density', 'enthalpy', 'viscosity'};

  % Every point, as a column and as a 100 x 100 table; x2 given and left out.
  warning('off', 'ewmix:range');
  for k = 1:4
    if k == 1
      by_default = ewmix(names{k}, x1);
      given = ewmix(names{k}, x1, x2);
      table = ewmix(names{k}, reshape(x1, 100, 100));
    else
      by_default = ewmix(names{k}, T, x1);
      given = ewmix(names{k}, T, x1, x2);
      table = ewmix(names{k}, reshape(T, 100, 100), reshape(x1, 100, 100));
    end
    check(same(by_default, expected(:, k)), [names{k} ' on the 10^4 points, x2 = 1 - x1']);
    check(same(given, expected(:, k)), [names{k} ' on the 10^4 points, x2 given']);
    check(same(table, reshape(expected(:, k), 100, 100)), [names{k} ' as a 100 x 100 table']);
  end
  check(same(ewmix('molar_masses'), data(7*n+1:7*n+2)'), 'molar_masses');
  % An x2 of its own, not 1 - x1: the mean molar mass is x1*MW1 + x2*MW2.
  mw = ewmix('molar_masses');
  check(same(ewmix('mean_molar_mass', [0.3 0.2], [0.3 0.9]), [0.3 0.2] * mw(1) + [0.3 0.9] * mw(2)), ...
        'x2 given apart from x1');

  % Implicit expansion: a column against a row, a scalar against an array,
  % three dimensions, and the empty sizes, each against one call per point.
  t_column = [280; 300; 330];
  x_row = [0, 0.25, 0.5, 1];
  grid = ewmix('viscosity', t_column, x_row);
  per_point = zeros(3, 4);
  for i = 1:3
    for j = 1:4
      per_point(i, j) = ewmix('viscosity', t_column(i), x_row(j));
    end
  end
  check(same(grid, per_point), 'a column of T against a row of x1');
  check(same(ewmix('enthalpy', 300, x_row, 1 - x_row), ewmix('enthalpy', [300 300 300 300], x_row)), ...
        'a scalar T against a row');
  t3 = reshape([280 290 300 310], 2, 1, 2);
  cube = ewmix('density', t3, x_row(1:3));
  check(isequal(size(cube), [2 3 2]), 'three dimensions: the size');
  check(same(cube(2, 3, 2), ewmix('density', 310, x_row(3))), 'three dimensions: a value');
  check(isequal(size(ewmix('viscosity', zeros(0, 1), x_row)), [0 4]), 'an empty column');
  check(isequal(size(ewmix('viscosity', [], 0.5)), [0 0]), 'an empty T');

  % errno's range error: a warning with its identifier, the values returned.
  warning('on', 'ewmix:range');
  lastwarn('');
  mu = ewmix('viscosity', [300, 1, 2], 0.5);
  [message, id] = lastwarn();
  check(strcmp(id, 'ewmix:range'), 'the range warning''s identifier');
  check(~isempty(strfind(message, 'at 2 of 3 points, the first at element 2')), ['the range warning: ' message]);
  check(isinf(mu(2)) && isfinite(mu(1)), 'the values beside the range warning');
  % Points are taken a block at a time: the first range error in a later
  % block, after a block with none, and range errors in two blocks.
  later = [300 * ones(1, 600), 1, 300, 2];
  two_blocks = [1, 300 * ones(1, 299), 2];
  range_cases = {later, 'at 2 of 603 points, the first at element 601'
                 two_blocks, 'at 2 of 301 points, the first at element 1'};
  for k = 1:rows(range_cases)
    lastwarn('');
    mu = ewmix('viscosity', range_cases{k, 1}, 0.5);
    message = lastwarn();
    check(~isempty(strfind(message, range_cases{k, 2})), ['the range warning: ' message]);
    warning('off', 'ewmix:range');
    per_point = arrayfun(@(t) ewmix('viscosity', t, 0.5), range_cases{k, 1});
    warning('on', 'ewmix:range');
    check(same(mu, per_point), 'the values beside the range warning, per point');
  end
  lastwarn('');
  ewmix('viscosity', 300, 0.5);
  [message, id] = lastwarn();
  check(isempty(id), 'no warning where errno stays 0');

  % Bad input: an error identifier each, and no result.
  cases = {
    'ewmix:usage',           @() ewmix()
    'ewmix:usage',           @() ewmix('viscosity', 300)
    'ewmix:usage',           @() ewmix('viscosity', 300, 0.5, 0.5, 0.5)
    'ewmix:usage',           @() ewmix('molar_masses', 1)
    'ewmix:usage',           @() ewmix(42, 300, 0.5)
    'ewmix:unknownProperty', @() ewmix('viscosities', 300, 0.5)
    'ewmix:notRealDouble',   @() ewmix('viscosity', int32(300), 0.5)
    'ewmix:notRealDouble',   @() ewmix('viscosity', single(300), 0.5)
    'ewmix:notRealDouble',   @() ewmix('viscosity', 300, true)
    'ewmix:notRealDouble',   @() ewmix('viscosity', 300, 0.5 + 1i)
    'ewmix:notRealDouble',   @() ewmix('viscosity', sparse(300), 0.5)
    'ewmix:notRealDouble',   @() ewmix('viscosity', '300', 0.5)
    'ewmix:notRealDouble',   @() ewmix('mean_molar_mass', {0.5})
    'ewmix:sizeMismatch',    @() ewmix('viscosity', [280 290 300], [0.1 0.2])
    'ewmix:sizeMismatch',    @() ewmix('enthalpy', [280; 290], 0.5, [0.1; 0.2; 0.3])
  };
  for k = 1:rows(cases)
    id = error_of(cases{k, 2});
    check(strcmp(id, cases{k, 1}), sprintf('%s: %s, not %s', func2str(cases{k, 2}), id, cases{k, 1}));
  end

  printf('%d passed, %d failed\n', 4 * 3 + 2 + 6 + 4 + 2 * rows(range_cases) + rows(cases) - failures, failures);
  if failures > 0
    exit(1);
  end
end

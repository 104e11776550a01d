"""The calculations behind the ewmix worksheet functions, without UNO.

ewmix_calc.py, the extension's UNO component, hands Calc's arguments to
functions.py and returns what it gives back; everything that decides a
value, a warning or an error is here, in plain Python: library.py finds and
calls the ewmix library, array_code.py the extension's array module for
the array formulas, rules.py checks the input rules and writes their
warnings (both read from input-rules.json), arguments.py reads and
broadcasts the cells.
"""

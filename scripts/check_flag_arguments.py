#!/usr/bin/env python3
"""Lists the calls that pass two or more unnamed true/false literals.

    scripts/check_flag_arguments.py [FOLDER ...]    (default: src)

A flag is named when an argument comment stands before it (/*bName=*/true,
which clang-tidy's bugprone-argument-comment checks against the parameter).
Calls, brace initialisations and template argument lists count; the lists
of a range-for (`for (bool b : {false, true})`) do not. Prints each call
found and their count; exits non-zero when there is one.
"""
import pathlib
import re
import sys

FLAG = re.compile(r'^(true|false)$')
SOURCE_SUFFIXES = ('.cpp', '.h')


def blank_comments_and_strings(text):
    # A commented flag becomes NAMED; strings, characters and comments turn
    # into blanks of the same length, so offsets and line numbers hold.
    text = re.sub(r'/\*[^*]*\*/(\s*)(true|false)\b', lambda m: ' ' * (len(m.group(0)) - 5) + 'NAMED', text)
    return re.sub(r'"(\\.|[^"\\\n])*"|\'(\\.|[^\'\\\n])+\'|//[^\n]*|/\*.*?\*/',
                  lambda m: re.sub(r'[^\n]', ' ', m.group(0)), text, flags=re.S)


def argument_lists(text):
    # (opening offset, closing offset) of every (...) and {...}, then of the
    # simple template argument lists.
    stack = []
    for i, c in enumerate(text):
        if c in '({':
            stack.append(i)
        elif c in ')}' and stack:
            yield stack.pop(), i
    for m in re.finditer(r'\b\w+\s*<([^<>;(){}]*)>', text):
        yield m.start(1) - 1, m.end(1)


def split_arguments(body):
    depth, current, arguments = 0, '', []
    for c in body:
        depth += c in '([{'
        depth -= c in ')]}'
        if c == ',' and depth == 0:
            arguments.append(current.strip())
            current = ''
        else:
            current += c
    arguments.append(current.strip())
    return arguments


def unnamed_flag_calls(path):
    raw = path.read_text(errors='replace')
    text = blank_comments_and_strings(raw)
    lines = raw.splitlines()
    found = set()
    for start, end in argument_lists(text):
        if sum(1 for a in split_arguments(text[start + 1:end]) if FLAG.match(a)) < 2:
            continue
        before = text[:start].rstrip()
        if text[start] == '{' and before.endswith(':'):
            continue  # the list of a range-for
        if text[start] == '(' and re.search(r'\b(if|while|for|switch|return)$', before):
            continue  # a parenthesised condition or expression
        line = text.count('\n', 0, start) + 1
        found.add((line, lines[line - 1].strip()))
    return sorted(found)


def main():
    folders = sys.argv[1:] or ['src']
    count = 0
    for folder in folders:
        for path in sorted(pathlib.Path(folder).rglob('*')):
            if path.suffix not in SOURCE_SUFFIXES:
                continue
            for line, source in unnamed_flag_calls(path):
                print(f'{path}:{line}: {source}')
                count += 1
    print(f'{count} calls with two or more unnamed flags', file=sys.stderr)
    return 1 if count else 0


sys.exit(main())

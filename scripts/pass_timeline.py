#!/usr/bin/env python3
"""Draws the timelines that a build with CORVANEL_THREAD_TIMELINE=ON writes.

    CORVANEL_TIMELINE=/tmp/t.txt build/bench/many_cores_bench ...
    scripts/pass_timeline.py /tmp/t.txt [--width 100] [--run N]

One row per pass thread over the run's time, one character per column:
'#' searching a first move (the longest share of the column), 'h' helping
another thread's white node, 'c' catching
up with the passes, 'w' waiting for the first passes, 't' taking or
recording a move, ' ' no span (the thread has ended or not started yet).
Under it: where the run's time went (root preparation, threads, the wait for
the last thread after every move was decided, the join), how busy the threads
were, and the longest searches of single first moves, which bound the run.
"""
import argparse
import collections


def read_runs(path):
    runs = []
    with open(path) as f:
        for line in f:
            fields = line.split()
            if not fields:
                continue
            if fields[0] == 'run':
                runs.append({'head': ' '.join(fields[1:]), 'marks': {}, 'spans': []})
            elif fields[0] == 'mark':
                runs[-1]['marks'][fields[1]] = float(fields[2])
            elif fields[0] == 'span':
                thread, kind, start, end, move, npass, result = fields[1:8]
                runs[-1]['spans'].append((int(thread), kind, float(start), float(end), int(move), int(npass),
                                          int(result)))
    return runs


SYMBOLS = {'search': '#', 'catch-up': 'c', 'first-pass-wait': 'w', 'take': 't', 'record': 't', 'help': 'h'}


def draw(run, width):
    marks, spans = run['marks'], run['spans']
    start = marks.get('threads-start', 0.0)
    end = marks.get('joined', max((s[3] for s in spans), default=start))
    length = max(end - start, 1e-6)
    threads = sorted({s[0] for s in spans})
    print(f"run {run['head']}: prepare {start - marks.get('prepare', 0):.0f} ms, threads {length:.0f} ms")
    for thread in threads:
        shares = [collections.Counter() for _ in range(width)]
        for t, kind, s, e, *_ in spans:
            if t != thread:
                continue
            for col in range(int((s - start) / length * width), min(width, int((e - start) / length * width) + 1)):
                c0 = start + col * length / width
                c1 = c0 + length / width
                overlap = min(e, c1) - max(s, c0)
                if overlap > 0:
                    shares[col][kind] += overlap
        row = ''.join(SYMBOLS[c.most_common(1)[0][0]] if c else ' ' for c in shares)
        print(f'{thread:3d} |{row}|')
    searched = sum(e - s for _, k, s, e, *_ in spans if k == 'search')
    waited = sum(e - s for _, k, s, e, *_ in spans if k == 'first-pass-wait')
    last_search = max((e for _, k, s, e, *_ in spans if k == 'search'), default=start)
    decided = marks.get('all-decided')
    print(f'  searching: {searched / (len(threads) * length) * 100:.0f}% of {len(threads)} threads x {length:.0f} ms;'
          f' first-pass waits {waited:.0f} ms')
    if decided is not None:
        print(f'  every move decided at {decided - start:.0f} ms, the last search ended at {last_search - start:.0f} ms,'
              f' joined at {length:.0f} ms')
    longest = sorted((e - s, m, p, t) for t, k, s, e, m, p, r in spans if k == 'search')[-5:]
    print('  longest searches (ms, move, pass, thread): ' +
          ', '.join(f'{d:.0f} #{m} p{p} t{t}' for d, m, p, t in reversed(longest)))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('file')
    parser.add_argument('--width', type=int, default=100)
    parser.add_argument('--run', type=int, help='draw this run only (0 is the first)')
    args = parser.parse_args()
    runs = read_runs(args.file)
    for index, run in enumerate(runs):
        if args.run is None or args.run == index:
            draw(run, args.width)


if __name__ == '__main__':
    main()

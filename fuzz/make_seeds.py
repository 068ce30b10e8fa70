#!/usr/bin/env python3
"""Writes the fuzz target's seed corpus: valid request sequences for every
format pair, orientation and kernel level, a few instances interleaved, and
hostile headers next to good ones, in the operation format message_session.h
describes. The pairs and levels are the driver's own, as
`zodazi_fuzz_replay --table` prints them to the file named second.

    make_seeds.py OUTPUT_DIRECTORY TABLE_FILE"""
import os
import struct
import sys

SET_HEADER, OPEN, CLOSE, GET_INFO, QUERY, QUERY_EX, GET_FORMAT, BEGIN, BEGIN_EX, \
    FRAME, FRAME_EX, END, FIXED, RAW, FRAME_BURST, CLOSE_ALL = range(16)
NO_HEADER = 7

YUY2, I420, BI_RGB, BI_BITFIELDS = 0x32595559, 0x30323449, 0, 3
VIDC = 0x63646976


class Table:
    """The driver's conversion table as the replay prints it."""

    def __init__(self, path):
        # FOURCC: (bits a pixel, rows a chroma sample serves)
        self.inputs = {}
        # (input FOURCC, compression, bit count, whether the adapter quirk changes it)
        self.pairs = []
        self.levels = 0
        with open(path, encoding='ascii') as lines:
            for line in lines:
                kind, *fields = line.split()
                values = [int(field) for field in fields]
                if kind == 'input':
                    self.inputs[values[0]] = (values[1], values[2])
                elif kind == 'pair':
                    self.pairs.append((values[0], values[1], values[2], values[3] != 0))
                elif kind == 'levels':
                    self.levels = values[0]
        if not self.inputs or not self.pairs or not self.levels:
            sys.exit(f'make_seeds.py: {path} holds no table')


def level_bits(level):
    """A kernel level in the settings byte: bits 0-1 low, 4-7 high."""
    return (level & 3) | (level >> 2) << 4


def op(kind, slot=0, variant=0):
    return bytes([kind | slot << 4 | variant << 6])


def header(compression, width, height, bit_count, size_image=0, size=40):
    return struct.pack('<IiiHHIIiiII', size, width, height, 1, bit_count, compression, size_image, 0, 0, 0, 0)


# Bits a pixel of the layouts the hand-made seeds below name; the pairs'
# seeds take theirs from the table.
BITS = {YUY2: 16, I420: 12}


def source_header(layout, width, height, bits=None):
    bits = bits or BITS[layout]
    return header(layout, width, height, bits, width * height * bits // 8)


def set_header(index, record):
    return op(SET_HEADER) + bytes([index]) + record


def open_instance(slot, fcc_type=VIDC, handler=YUY2, no_record=False, record_size=None):
    flags = 1 if no_record else 0 if record_size is None else 2 | record_size << 2
    return op(OPEN, slot) + bytes([flags]) + struct.pack('<II', fcc_type, handler)


def frame_fields(source, destination, nulls=0, flags=0):
    return bytes([source, destination, nulls]) + struct.pack('<I', flags)


def ex_fields(source, destination, nulls=0, flags=0, rectangles=(0, 0, -1, -1, 0, 0, -1, -1)):
    return frame_fields(source, destination, nulls, flags) + struct.pack('<8i', *rectangles)


# Frame widths that leave every tail after 32-, 16- and 8-pixel steps and the
# pair steps: the first is the sequence's own, the rest are smaller frames
# within it.
FRAME_WIDTHS = [98, 72, 56, 46, 24, 14, 8, 2]
# Rows from 3072 pixels on take the streaming stores, whose start depends on
# the output's alignment.
WIDE_FRAME_WIDTHS = [3102, 3090, 3072]


def sequence(settings, layout, bits, compression, bit_count, height, top_down, widths=FRAME_WIDTHS):
    """Negotiates at the widest size, converts a frame of every width through
    both messages, ends, closes."""
    width = widths[0]
    out_height = -height if top_down else height
    data = (bytes([settings])
            + set_header(0, source_header(layout, width, height, bits))
            + set_header(1, header(compression, width, out_height, bit_count))
            + open_instance(0)
            + op(QUERY) + bytes([0, NO_HEADER])
            + op(QUERY) + bytes([0, 1])
            + op(GET_FORMAT) + bytes([0, 2])
            + op(BEGIN) + bytes([0, 1])
            + op(FRAME_EX) + ex_fields(0, 1)
            + op(FRAME_BURST) + bytes([1]) + frame_fields(0, 1, flags=0x80000000))
    for frame_width in widths[1:]:
        data += set_header(3, source_header(layout, frame_width, height, bits)) + op(FRAME) + frame_fields(3, 1)
    return data + op(END) + op(CLOSE)


def seeds(table):
    # Every pair, both orientations, every kernel level (the settings byte),
    # the quirk set in half of them where it changes what a pair writes.
    for layout, compression, bit_count, quirked in table.pairs:
        bits, chroma_rows = table.inputs[layout]
        # An odd height where the layout takes one, so that no pair of rows
        # is all a frame holds.
        height = 5 if chroma_rows == 1 else 3 * chroma_rows
        for top_down in (False, True):
            for level in range(table.levels):
                quirk = 4 if quirked and top_down else 0
                name = f'pair-{layout:08x}-{compression:x}-{bit_count}-{"td" if top_down else "bu"}-{level}'
                yield name, sequence(level_bits(level) | quirk, layout, bits, compression, bit_count, height,
                                     top_down)
                yield f'wide-{name[5:]}', sequence(level_bits(level), layout, bits, compression, bit_count,
                                                   chroma_rows, top_down, WIDE_FRAME_WIDTHS)

    # Frames that begin and end themselves, the proposal used as the output.
    yield 'implicit-begin', (bytes([2])
                             + set_header(0, source_header(YUY2, 16, 4))
                             + open_instance(1)
                             + op(GET_FORMAT, 1) + bytes([0, 1])
                             + op(FRAME, 1) + frame_fields(0, 1)
                             + op(END, 1)
                             + op(FRAME_EX, 1) + ex_fields(0, 1)
                             + op(CLOSE, 1))

    # Two instances interleaved, one YUY2 and one I420, closed while active.
    yield 'two-instances', (bytes([1])
                            + set_header(0, source_header(YUY2, 10, 3))
                            + set_header(1, header(BI_RGB, 10, -3, 16))
                            + set_header(2, source_header(I420, 12, 4))
                            + set_header(3, header(BI_RGB, 12, 4, 24))
                            + open_instance(0) + open_instance(2)
                            + op(BEGIN, 0) + bytes([0, 1])
                            + op(BEGIN_EX, 2) + ex_fields(2, 3)
                            + op(FRAME, 2) + frame_fields(2, 3)
                            + op(FRAME, 0) + frame_fields(0, 1)
                            + op(FRAME, 0) + frame_fields(2, 3)
                            + op(END, 2)
                            + op(CLOSE_ALL))

    # A sequence fed frames smaller than, larger than, and unlike its own.
    yield 'frames-unlike-the-sequence', (bytes([0])
                                         + set_header(0, source_header(YUY2, 32, 8))
                                         + set_header(1, header(BI_RGB, 32, 8, 24))
                                         + set_header(2, source_header(YUY2, 16, 4))
                                         + set_header(3, source_header(YUY2, 34, 8))
                                         + open_instance(0)
                                         + op(BEGIN) + bytes([0, 1])
                                         + op(FRAME) + frame_fields(2, 1)
                                         + op(FRAME) + frame_fields(3, 1)
                                         + set_header(2, header(YUY2, 32, 8, 16, 7))
                                         + op(FRAME) + frame_fields(2, 1)
                                         + set_header(2, source_header(I420, 32, 8))
                                         + op(FRAME) + frame_fields(2, 1)
                                         + op(END) + op(CLOSE))

    # Hostile headers and records beside good ones.
    hostile = [
        header(YUY2, 0x10000, 0x10000, 16),
        header(BI_RGB, 0x10000, 0x10000, 24),
        header(YUY2, -16, 4, 16),
        header(BI_RGB, -16, 4, 24),
        header(YUY2, 16, 0, 16),
        header(BI_RGB, 16, 0, 24),
        header(BI_RGB, 16, 4, 24, size=108),
        header(BI_RGB, 16, 4, 24, size=124),
        header(I420, 7, 3, 12),
        header(YUY2, 0x7FFFFFFF, -0x80000000, 16, 0xFFFFFFFF),
    ]
    data = bytes([0]) + set_header(0, source_header(YUY2, 16, 4)) + set_header(1, header(BI_RGB, 16, 4, 24))
    data += open_instance(0)
    for i, record in enumerate(hostile):
        target = 2 + i % 2
        data += set_header(target, record)
        data += op(QUERY) + bytes([0, target]) + op(QUERY) + bytes([target, 1])
        data += op(BEGIN) + bytes([target, 1]) + op(FRAME) + frame_fields(target, 1)
        data += op(FRAME) + frame_fields(0, target)
        data += op(GET_FORMAT) + bytes([target, target])
    data += op(QUERY_EX) + ex_fields(0, 1, rectangles=(8, 0, 16, 4, 0, 0, 8, 4))
    data += op(QUERY_EX) + ex_fields(0, 1, nulls=1)
    data += op(BEGIN) + bytes([0, 1]) + op(FRAME) + frame_fields(0, 1, nulls=6) + op(FRAME) + frame_fields(0, 1, 1)
    data += op(FRAME) + frame_fields(NO_HEADER, 1) + op(END, variant=1) + op(END, variant=1)
    yield 'hostile-headers', data + op(CLOSE)

    # Careless callers: 24-bit output buffers sized width x height x 3 (22
    # pixels pad to 68 bytes a row, 66 are given), 12-byte core headers, EX
    # frames asking for part of a sequence's image, short ICOPEN records.
    data = (bytes([0])
            + set_header(0, source_header(YUY2, 22, 4))
            + set_header(1, header(BI_RGB, 22, 4, 24, 22 * 4 * 3))
            + set_header(2, header(BI_RGB, 22, -4, 24))
            + set_header(3, header(YUY2, 22, 4, 16, 176, size=12))
            + open_instance(0))
    for way in (op(QUERY) + bytes([0, 1]), op(QUERY_EX) + ex_fields(0, 1), op(BEGIN) + bytes([0, 1]),
                op(FRAME) + frame_fields(0, 1), op(FRAME_EX) + ex_fields(0, 1),
                op(QUERY) + bytes([3, 2]), op(GET_FORMAT) + bytes([3, NO_HEADER]), op(GET_FORMAT) + bytes([3, 2]),
                op(BEGIN) + bytes([3, 2]), op(FRAME) + frame_fields(3, 2), op(FRAME_EX) + ex_fields(3, 2)):
        data += way
    data += op(BEGIN) + bytes([0, 2])
    for way in (op(FRAME) + frame_fields(0, 1), op(FRAME) + frame_fields(3, 2), op(FRAME) + frame_fields(0, 3),
                op(FRAME_EX) + ex_fields(0, 2, rectangles=(0, 0, -1, -1, 4, 2, 8, 2)),
                op(FRAME_EX) + ex_fields(0, NO_HEADER, rectangles=(2, 0, 20, 4, 0, 0, -1, -1)),
                op(FRAME_EX) + ex_fields(0, 2, rectangles=(0, 0, 22, 4, 0, 0, 22, 4))):
        data += way
    data += op(END) + op(CLOSE)
    for size in (0, 4, 7, 8, 20, 24, 27, 28, 32, 36, 52, 56):
        data += open_instance(1, record_size=size) + op(CLOSE, 1)
    yield 'careless-callers', data

    # A run in which every allocation fails: no instance opens, every
    # message after goes to DefDriverProc.
    yield 'no-memory', (bytes([8])
                        + set_header(0, source_header(YUY2, 16, 4)) + set_header(1, header(BI_RGB, 16, 4, 24))
                        + open_instance(0) + open_instance(1, record_size=20) + open_instance(2, record_size=56)
                        + op(BEGIN) + bytes([0, 1]) + op(FRAME) + frame_fields(0, 1) + op(CLOSE_ALL))

    # Description, fixed answers, stray messages, opens that fail, and
    # messages with no instance behind them.
    yield 'messages', (bytes([0])
                       + open_instance(0) + open_instance(1, fcc_type=0x43444956) + open_instance(2, no_record=True)
                       + op(GET_INFO) + bytes([0]) + struct.pack('<H', 568)
                       + op(GET_INFO) + bytes([0]) + struct.pack('<H', 567)
                       + op(GET_INFO) + bytes([1]) + struct.pack('<H', 0)
                       + b''.join(op(FIXED) + bytes([i]) for i in range(20))
                       + b''.join(op(RAW) + struct.pack('<I', m) for m in (0, 1, 8, 0xB, 0x4010, 0x401D, 0x7FFF))
                       + op(GET_INFO, 3, 1) + bytes([0]) + struct.pack('<H', 600)
                       + op(QUERY, 3) + bytes([0, 1]) + op(END, 3) + op(FIXED, 3, 1) + bytes([3])
                       + op(CLOSE, 3, 1) + op(CLOSE, 3, 0)
                       + op(CLOSE))


def main():
    if len(sys.argv) != 3:
        sys.exit('usage: make_seeds.py OUTPUT_DIRECTORY TABLE_FILE')
    directory = sys.argv[1]
    table = Table(sys.argv[2])
    os.makedirs(directory, exist_ok=True)
    for name, data in seeds(table):
        with open(os.path.join(directory, name), 'wb') as file:
            file.write(data)


if __name__ == '__main__':
    main()

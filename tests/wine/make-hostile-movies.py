#!/usr/bin/env python3
"""Makes the hostile movies the player must play or refuse, from two sound
ffmpeg-made clips of five frames, and writes cases.txt beside them: one line a
movie, "name|outcome|expected|note", where the outcome is

  every    every frame plays, equal to the sound clip's reference frames
           (expected: the clip, as <layout>:<W>x<H>; note: what the count
           says in brackets, if anything)
  partial  the frames the file holds whole play, and the last line says how
           many of how many (expected: its "N of M frames (...)" part)
  refused  one line "zodazi_play: <file>: <expected>", exit 3

Usage: make-hostile-movies.py <out dir> <yuy2 clip> <i420 clip> [--seeds]
--seeds leaves out what is no small file (the FIFO, the folder, the movie
past the chunk limit), for a fuzz target's seed corpus.
"""
import os
import struct
import sys

LIST_IDS = (b'RIFF', b'LIST')
# The frame chunks the player keeps at most.
CHUNK_LIMIT = 1 << 22


class Raw:
    """Bytes written as they are: chunks laid out as no writer should."""

    def __init__(self, data):
        self.data = data

    def bytes(self):
        return self.data


class Chunk:
    """A RIFF chunk: a list with a form and children, or bytes."""

    def __init__(self, cid, form=None, children=None, data=b''):
        self.cid, self.form, self.children, self.data = cid, form, children, data

    def find(self, cid, form=None):
        for child in self.children:
            if child.cid == cid and (form is None or child.form == form):
                return child
        raise KeyError(cid)

    def bytes(self):
        if self.children is None:
            body = self.data + (b'\0' if len(self.data) & 1 else b'')
            return self.cid + struct.pack('<I', len(self.data)) + body
        body = self.form + b''.join(child.bytes() for child in self.children)
        return self.cid + struct.pack('<I', len(body)) + body


def parse(data, at, end):
    chunks = []
    while at + 8 <= end:
        cid = data[at:at + 4]
        size = struct.unpack_from('<I', data, at + 4)[0]
        if cid in LIST_IDS:
            chunks.append(Chunk(cid, data[at + 8:at + 12], parse(data, at + 12, at + 8 + size)))
        else:
            chunks.append(Chunk(cid, data=data[at + 8:at + 8 + size]))
        at += 8 + size + (size & 1)
    return chunks


def load(path):
    with open(path, 'rb') as f:
        data = f.read()
    return parse(data, 0, len(data))[0]


class Movie:
    """A clip's chunks and the parts of them a case changes."""

    def __init__(self, path):
        self.riff = load(path)
        hdrl = self.riff.find(b'LIST', b'hdrl')
        self.avih = hdrl.find(b'avih')
        strl = hdrl.find(b'LIST', b'strl')
        self.strh, self.strf = strl.find(b'strh'), strl.find(b'strf')
        self.movi = self.riff.find(b'LIST', b'movi')
        self.idx1 = self.riff.find(b'idx1')

    def set_word(self, chunk, offset, value, fmt='<I'):
        data = bytearray(chunk.data)
        struct.pack_into(fmt, data, offset, value)
        chunk.data = bytes(data)

    def set_words(self, chunk, values):
        for offset, value in values.items():
            self.set_word(chunk, offset, value)

    def promise(self, frames):
        self.set_word(self.avih, 16, frames)  # dwTotalFrames
        self.set_word(self.strh, 32, frames)  # dwLength

    def header_version(self, size):
        self.strf.data = self.strf.data[:40].ljust(size, b'\0')
        self.set_word(self.strf, 0, size)

    def bytes(self):
        return self.riff.bytes()

    def reindex(self):
        """idx1 rebuilt for where the frames now lie, offsets from 'movi'."""
        data = self.bytes()
        base = data.index(b'movi')
        entries, at = [], base
        for frame in self.movi_frames():
            at = data.index(frame.bytes(), at)
            entries.append(frame.cid + struct.pack('<III', 0x10, at - base, len(frame.data)))
            at += 8
        self.idx1.data = b''.join(entries)

    def movi_frames(self):
        return [c for c in self.movi.children if isinstance(c, Chunk) and c.cid in (b'00db', b'00dc')]

    def frame_chunks_start(self):
        """Where the first frame chunk starts in the file, and a frame's size."""
        data = self.bytes()
        at = data.index(b'movi') + 4
        return at, len(self.movi.children[0].data)


def main():
    out, yuy2_clip, i420_clip = sys.argv[1:4]
    files_only = sys.argv[4:] == ['--seeds']
    os.makedirs(out, exist_ok=True)
    yuy2 = os.path.splitext(os.path.basename(yuy2_clip))[0].replace('-', ':', 1)
    i420 = os.path.splitext(os.path.basename(i420_clip))[0].replace('-', ':', 1)
    cases = []

    def write(name, data, outcome, expected, note=''):
        with open(os.path.join(out, name), 'wb') as f:
            f.write(data)
        cases.append(f'{name}|{outcome}|{expected}|{note}')

    def case(name, outcome, expected, change, clip=yuy2_clip, note=''):
        movie = Movie(clip)
        data = change(movie)
        write(name, data if data is not None else movie.bytes(), outcome, expected, note)

    every_yuy2 = ('every', yuy2)
    # Headers that describe the same frames in other words.
    case('v4-header.avi', *every_yuy2, lambda m: m.header_version(108))
    case('v5-header.avi', *every_yuy2, lambda m: m.header_version(124))
    case('v5-header-i420.avi', 'every', i420, lambda m: m.header_version(124), i420_clip)
    case('colours-0x3fffffff.avi', *every_yuy2, lambda m: m.set_word(m.strf, 32, 0x3FFFFFFF))
    case('colours-0xffffffff.avi', *every_yuy2, lambda m: m.set_words(m.strf, {32: 0xFFFFFFFF, 36: 0xFFFFFFFF}))
    case('size-image-0.avi', *every_yuy2, lambda m: m.set_word(m.strf, 20, 0))
    case('size-image-0xffffffff.avi', *every_yuy2, lambda m: m.set_word(m.strf, 20, 0xFFFFFFFF))
    case('size-image-0x7fffffff.avi', *every_yuy2, lambda m: m.set_word(m.strf, 20, 0x7FFFFFFF))
    # Indexes that are missing or wrong: the frames are read where they are.
    case('index-missing.avi', *every_yuy2, lambda m: m.riff.children.remove(m.idx1))
    case('index-empty.avi', *every_yuy2, lambda m: setattr(m.idx1, 'data', b''))
    case('index-entry-2gb.avi', *every_yuy2, lambda m: m.set_word(m.idx1, 12, 0x80000000))
    # Counts that lie.
    case('promises-1000.avi', 'partial',
         '5 of 1000 frames (995 missing: its header promises more frames than the file stores)',
         lambda m: m.promise(1000))
    case('length-2147483647.avi', 'partial',
         '5 of 2147483647 frames (2147483642 missing: its header promises more frames than the file stores)',
         lambda m: m.set_word(m.strh, 32, 0x7FFFFFFF))
    case('promises-1000-holds-none.avi', 'refused',
         'its video stream holds no whole frame (1000 missing: its header promises more frames than the file stores)',
         lambda m: m.promise(1000) or m.movi.children.clear() or m.riff.children.remove(m.idx1))
    # Damage inside the movie data.
    def cut_inside_frame(m, frame):
        start, frame_bytes = m.frame_chunks_start()
        return m.bytes()[:start + frame * (8 + frame_bytes) + 8 + frame_bytes // 2]
    case('cut-inside-frame-3.avi', 'partial', '3 of 5 frames (2 missing: the file ends inside its movie data)',
         lambda m: cut_inside_frame(m, 3))
    case('cut-inside-frame-0.avi', 'refused',
         'its video stream holds no whole frame (5 missing: the file ends inside its movie data)',
         lambda m: cut_inside_frame(m, 0))
    case('cut-inside-headers.avi', 'refused', 'is cut short: the file ends inside its headers',
         lambda m: m.bytes()[:120])
    case('frame-claims-2gb.avi', 'partial',
         '4 of 5 frames (1 missing: the file ends inside its movie data; read by its index, which finds 4 frames)',
         lambda m: patch_chunk_size(m, 2, 0x7FFFFFF0))
    case('short-frame.avi', 'partial', '4 of 5 frames (1 missing: 1 of its stored frames is shorter than a frame)',
         lambda m: setattr(m.movi.children[1], 'data', m.movi.children[1].data[:1000]))
    # Headers that describe frames no converter serves, or no frames at all.
    case('odd-width.avi', 'refused', 'its width, 321, is odd: YUY2 pairs share their colour (ICERR_BADFORMAT)',
         lambda m: m.set_word(m.strf, 4, 321))
    case('odd-height-i420.avi', 'refused',
         'its height, 181, is odd: I420 shares each colour sample among 2x2 pixels (ICERR_BADFORMAT)',
         lambda m: m.set_word(m.strf, 8, 181), i420_clip)
    case('top-down.avi', 'refused',
         'its height, -240, is negative: zodazi takes YUY2 frames of a positive height only (ICERR_BADPARAM)',
         lambda m: m.set_word(m.strf, 8, -240, '<i'))
    case('frames-too-large.avi', 'refused',
         'its frames, 65536x16384, are too large: no picture of them fits in 2 GiB (ICERR_BADFORMAT)',
         lambda m: m.set_words(m.strf, {4: 65536, 8: 16384}))
    case('frames-past-the-limit.avi', 'refused',
         'its frames, 16384x16384, take 512 MiB, more than the 256 MiB the player holds for one',
         lambda m: m.set_words(m.strf, {4: 16384, 8: 16384}))
    case('frames-larger-than-stored.avi', 'refused',
         'its video stream holds no whole frame (5 missing: 5 of its stored frames are shorter than a frame)',
         lambda m: m.set_words(m.strf, {4: 640, 8: 480}))
    # Layouts no writer should make, and the player's own limits.
    def unpadded_junk(m):
        frames = m.movi.children
        m.movi.children = [c for f in frames for c in (f, Raw(b'JUNK' + struct.pack('<I', 3) + b'abc'))]
    case('odd-chunks-unpadded.avi', *every_yuy2, unpadded_junk)
    case('zeros-between-frames.avi', *every_yuy2, lambda m: m.movi.children.insert(2, Raw(bytes(16))))

    def garbage_after(m, frame, reindex):
        m.movi.children.insert(frame + 1, Raw(b'\x01\x02\x03\x04' * 4))
        if reindex:
            m.reindex()
        else:
            m.riff.children.remove(m.idx1)
        data = m.bytes()
        return data, data.index(b'\x01\x02\x03\x04')
    data, lost = garbage_after(Movie(yuy2_clip), 1, True)
    write('damaged-movie-data.avi', data, *every_yuy2,
          f'read by its index: its movie data is damaged at byte {lost}, where no chunk starts')
    data, lost = garbage_after(Movie(yuy2_clip), 1, False)
    write('damaged-movie-data-no-index.avi', data, 'partial',
          f'2 of 5 frames (3 missing: its movie data is damaged at byte {lost}, where no chunk starts; '
          'it has no index to find more by)')

    def nested(m, depth, reindex):
        for _ in range(depth):
            m.movi.children = [Chunk(b'LIST', b'rec ', m.movi.children)]
        m.movi_frames = lambda: nested_frames(m.movi)
        if reindex:
            m.reindex()
        else:
            m.riff.children.remove(m.idx1)
    deeper = 'its movie data nests \'rec \' lists deeper than the 4 the player reads'
    case('rec-nested-6.avi', *every_yuy2, lambda m: nested(m, 6, True), note=f'read by its index: {deeper}')
    case('rec-nested-6-no-index.avi', 'refused',
         f'its video stream holds no whole frame (5 missing: {deeper}; it has no index to find more by)',
         lambda m: nested(m, 6, False))
    case('rec-nested-4.avi', *every_yuy2, lambda m: nested(m, 4, False))

    def movi_first(m):
        m.riff.children.remove(m.movi)
        m.riff.children.insert(0, m.movi)
    case('movi-before-hdrl.avi', *every_yuy2, movi_first)

    def past_the_limit(m):
        m.movi.children.insert(1, Raw((b'00db' + bytes(4)) * CHUNK_LIMIT))
    if not files_only:
        case('chunks-past-the-limit.avi', 'partial',
             f'{CHUNK_LIMIT} of {CHUNK_LIMIT + 5} frames (5 missing: the player reads at most {CHUNK_LIMIT} '
             f'frames; {CHUNK_LIMIT - 1} empty, each repeating the frame before)', past_the_limit)
    case('only-empty-frames.avi', 'refused', 'its video stream holds no whole frame (its 5 stored frames are empty)',
         lambda m: [setattr(frame, 'data', b'') for frame in m.movi.children] and m.riff.children.remove(m.idx1))
    case('bisize-12.avi', 'refused', 'its format\'s biSize, 12, is less than the 40 bytes of a BITMAPINFOHEADER, '
         'which zodazi reads whole (ICERR_BADFORMAT)', lambda m: m.set_word(m.strf, 0, 12))
    case('bisize-0.avi', 'refused', 'its format\'s biSize, 0, is less than the 40 bytes of a BITMAPINFOHEADER, '
         'which zodazi reads whole (ICERR_BADFORMAT)', lambda m: m.set_word(m.strf, 0, 0))
    # Names: any the system holds plays, and one Windows cannot open gets
    # the reason.
    with open(yuy2_clip, 'rb') as f:
        clip = f.read()
    for name in ('кино.avi', '映画.avi', 'price$5 and spaces.avi'):
        write(name, clip, *every_yuy2)
    write('"q".avi', clip, 'refused', 'Windows file names cannot hold the " in its name')
    write('back\\slash.avi', clip, 'refused', 'no such file: Windows reads the \\ in its name as a folder separator')
    if not files_only:
        fifo = os.path.join(out, 'fifo.avi')
        if not os.path.exists(fifo):
            os.mkfifo(fifo)
        cases.append('fifo.avi|refused|is a pipe (FIFO), not a file: the player reads a movie by offset, which a '
                     'pipe cannot give|')
    # Files that are no movie.
    write('empty.avi', b'', 'refused', 'is not an AVI file')
    write('riff-wave.avi', b'RIFF' + struct.pack('<I', 4) + b'WAVE', 'refused', 'is not an AVI file')
    if not files_only:
        os.makedirs(os.path.join(out, 'folder.avi'), exist_ok=True)
        cases.append('folder.avi|refused|is a folder|')
        cases.append('missing.avi|refused|no such file|')

    with open(os.path.join(out, 'cases.txt'), 'w') as f:
        f.write('\n'.join(cases) + '\n')


def nested_frames(chunk):
    """The frame chunks of a list and the lists inside it, in order."""
    frames = []
    for child in chunk.children:
        if isinstance(child, Chunk) and child.children is not None:
            frames += nested_frames(child)
        elif isinstance(child, Chunk) and child.cid in (b'00db', b'00dc'):
            frames.append(child)
    return frames


def patch_chunk_size(movie, frame, size):
    """The file with one frame chunk's size field claiming `size` bytes."""
    data = bytearray(movie.bytes())
    start, frame_bytes = movie.frame_chunks_start()
    struct.pack_into('<I', data, start + frame * (8 + frame_bytes) + 4, size)
    return bytes(data)


if __name__ == '__main__':
    main()

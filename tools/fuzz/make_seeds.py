#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets, fuzz/seeds/<target>/ beside
each target: a few small valid files per format, so that even a short run
starts deep inside the parsers. Pictures come from ImageMagick's `convert`;
the rest is written here byte by byte, except compressed streams, archives
and key files, which the library of a build folder makes (library_seeds.cpp):
    tools/fuzz/make_seeds.py [BUILD_FOLDER]     e.g. build/test
The seeds are kept in the tree, so this is needed only to change them."""

import binascii
import os
import struct
import subprocess
import sys
import tempfile

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def seeds(folder, target):
    path = os.path.join(TOP, folder, "fuzz", "seeds", target)
    os.makedirs(path, exist_ok=True)
    for old in os.listdir(path):
        os.remove(os.path.join(path, old))
    return path


def write(folder, name, data):
    with open(os.path.join(folder, name), "wb") as file:
        file.write(data)


def shipped(*parts):
    with open(os.path.join(TOP, *parts), "rb") as file:
        return file.read()


def convert(*arguments):
    """The bytes ImageMagick writes for `arguments`, its last being the format."""
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, "out")
        fmt, rest = arguments[-1], arguments[:-1]
        subprocess.run(["convert", *rest, "%s:%s" % (fmt, out)], check=True)
        with open(out, "rb") as file:
            return file.read()


PICTURE = ["-size", "24x16", "gradient:red-blue"]


# --- pictures ---------------------------------------------------------------

def graphics():
    bmp = seeds("library/Graphics", "read_bmp")
    write(bmp, "gradient24.bmp", convert(*PICTURE, "-type", "TrueColor", "BMP3"))
    write(bmp, "palette8.bmp", convert(*PICTURE, "-colors", "16", "-type", "Palette", "BMP3"))
    write(bmp, "bilevel.bmp", convert(*PICTURE, "-monochrome", "BMP3"))
    write(bmp, "rle8.bmp", convert(*PICTURE, "-colors", "16", "-type", "Palette", "-compress", "RLE", "BMP3"))
    pcx = seeds("library/Graphics", "read_pcx")
    write(pcx, "gradient24.pcx", convert(*PICTURE, "-type", "TrueColor", "PCX"))
    write(pcx, "palette8.pcx", convert(*PICTURE, "-colors", "16", "-type", "Palette", "PCX"))
    # The GIF, TIFF and JPEG targets write a fixed head before the input.
    gif = seeds("library/Graphics", "read_gif")
    write(gif, "gradient.gif", convert(*PICTURE, "-colors", "32", "GIF")[6:])
    write(gif, "interlaced.gif", convert(*PICTURE, "-colors", "8", "-interlace", "GIF", "GIF")[6:])
    tif = seeds("library/Graphics", "read_tif")
    for name, options in (("plain", []), ("lzw", ["-compress", "LZW"]), ("packbits", ["-compress", "RLE"])):
        data = convert(*PICTURE, "-endian", "LSB", *options, "TIFF")
        write(tif, name + ".tif", data[4:])
    jpg = seeds("library/Graphics", "read_jpg")
    for name, options in (("baseline", []), ("progressive", ["-interlace", "JPEG"]), ("grey", ["-colorspace", "Gray"])):
        data = convert(*PICTURE, "-strip", *options, "JPG")
        write(jpg, name + ".jpg", data[20:] if data[6:10] == b"JFIF" else data[2:])


def dib_header(size, width, height, bits, compression, colors=0):
    header = struct.pack("<IiiHHIIiiII", size, width, height, 1, bits, compression, 0, 0, 0, colors, 0)
    return header + bytes(max(0, size - 40))


def gdi32():
    folder = seeds("platform/gdi32", "dib")
    info_bytes = 1024 + 12 + 256 * 4  # the target's fixed block before the pixels
    width, height = 16, 8

    def seed(name, info, bits):
        stride = (width * bits + 31) // 32 * 4
        pixels = bytes((i * 37) & 0xFF for i in range(stride * height))
        write(folder, name, info.ljust(info_bytes, b"\0") + pixels)

    for bits in (1, 4, 8):
        table = b"".join(struct.pack("<BBBB", i * 15 & 0xFF, i * 40 & 0xFF, i * 90 & 0xFF, 0) for i in range(1 << bits))
        seed("rgb%d.dib" % bits, dib_header(40, width, height, bits, 0) + table, bits)
    seed("rgb24_topdown.dib", dib_header(40, width, -height, 24, 0), 24)
    seed("rgb16.dib", dib_header(40, width, height, 16, 0), 16)
    masks565 = struct.pack("<III", 0xF800, 0x07E0, 0x001F)
    seed("fields16_after.dib", dib_header(40, width, height, 16, 3) + masks565, 16)
    for size in (52, 56, 108, 124):  # headers that hold their masks
        header = dib_header(size, width, height, 16, 3)
        seed("fields16_in%d.dib" % size, header[:40] + masks565 + header[52:], 16)
    seed("fields32.dib", dib_header(40, width, height, 32, 3) + struct.pack("<III", 0xFF0000, 0xFF00, 0xFF), 32)


def user32():
    folder = seeds("platform/user32", "image_file")
    ico = convert("-size", "16x16", "gradient:yellow-navy", "ICO")
    write(folder, "gradient.ico", ico)
    write(folder, "palette.ico", convert("-size", "16x16", "gradient:white-black", "-colors", "8", "ICO"))
    # A cursor is an icon directory of type 2 whose entries carry the hot spot.
    cur = bytearray(ico)
    cur[2:4] = struct.pack("<H", 2)
    cur[10:14] = struct.pack("<HH", 3, 5)
    write(folder, "pointer.cur", bytes(cur))
    frame = bytes(cur)
    icon_chunk = b"icon" + struct.pack("<I", len(frame)) + frame + b"\0" * (len(frame) & 1)
    header = struct.pack("<IIIIIIIII", 36, 1, 1, 0, 0, 0, 0, 10, 1)
    body = (b"anih" + struct.pack("<I", len(header)) + header + b"LIST" + struct.pack("<I", 4 + len(icon_chunk))
            + b"fram" + icon_chunk)
    write(folder, "animated.ani", b"RIFF" + struct.pack("<I", 4 + len(body)) + b"ACON" + body)
    write(folder, "small.bmp", convert("-size", "8x6", "gradient:green-white", "-type", "TrueColor", "BMP3"))


# --- text -------------------------------------------------------------------

def program():
    config = seeds("program/src", "configuration")
    write(config, "shipped.src", shipped("program/shipped/Config.src"))
    write(config, "backup.bak", shipped("program/shipped/Config.bak"))
    write(config, "maker.src", shipped("tools/servers/maker/~zeph/VORLIX/SCRIPTS/Config.src"))
    servers = seeds("program/src", "servers_file")
    write(servers, "shipped.cfg", shipped("program/shipped/servers.cfg"))
    write(servers, "commented.cfg", b"# hosts\nengine.yahoo = 127.0.0.1:8080 # local\n  counter.url= http://a/b\n"
          b"support.email =x@y\nbizwiz.recipient=r\nmallpark.recipient = s\n=\nengine.=v\n")
    pages = seeds("program/src", "page_text")
    for name in ("index.htm", "noanswer.htm", "empty.htm"):
        write(pages, name, b"\x40" + shipped("program/shipped", name)[:4000])
    write(pages, "entities.htm", b"\x02<HTML><BODY><P>Thanks&nbsp;for|your site &amp; more</P>\r\n<B>OK</B>\x85\t"
          b"</BODY></HTML>")


def library_text():
    lines = seeds("library/System", "config_lines")
    write(lines, "counts.txt", b"\x24" + b"12\r\n-7\r\nname of a site\r\n; remark\r\n99999999999\r\n\r\nlast")
    write(lines, "config.txt", b"\xe4" + shipped("program/shipped/Config.src"))
    write(lines, "long_line.txt", b"\x99" + b"x" * 1500 + b"\n\x01\x02\xff text\n")
    util = seeds("library/util", "decoders")
    write(util, "uuencoded.txt", b"".join(binascii.b2a_uu(bytes(range(i, i + 45))) for i in range(0, 180, 45)))
    write(util, "short_line.txt", binascii.b2a_uu(b"Vorlix"))


def wininet():
    answers = seeds("platform/wininet", "http_response")
    body = b"<HTML><BODY>Registered</BODY></HTML>\r\n"
    write(answers, "ok.http", b"HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: %d\r\n\r\n" % len(body)
          + body)
    write(answers, "no_length.http", b"HTTP/1.0 200 OK\r\nServer: stand-in\r\n\r\n" + body * 3)
    write(answers, "not_found.http", b"HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nNot found")
    write(answers, "moved.http", b"HTTP/1.0 302 Found\r\nLocation: /elsewhere\r\nContent-Length: 0\r\n\r\n")
    write(answers, "chunked.http", b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n")
    write(answers, "lying_length.http", b"HTTP/1.0 200 OK\r\nContent-Length: 4000\r\n\r\nshort")
    write(answers, "bare.http", b"HTTP/1.0 500\r\n\r\n")


def library_made(build):
    for target in ("expand_lzss", "expand_lzari", "expand_lzw15v", "expand_ahuff", "expand_arith1e"):
        seeds("library/Compress", target)
    seeds("library/crypt", "extract")
    seeds("library/crypt", "load_files")
    roundtrip = seeds("library/Compress", "roundtrip")
    write(roundtrip, "config.txt", shipped("program/shipped/Config.src"))
    write(roundtrip, "page.htm", shipped("program/shipped/index.htm")[:3000])
    write(roundtrip, "runs.bin", bytes(range(256)) + b"\0" * 700 + b"ab" * 300)
    with open(os.path.join(build, "CMakeCache.txt")) as cache:
        sanitized = "VRX_SANITIZE:BOOL=ON" in cache.read()
    with tempfile.TemporaryDirectory() as work:
        program = os.path.join(work, "library_seeds")
        flags = ["-fsanitize=address,undefined"] if sanitized else []
        subprocess.run(["c++", "-std=c++17", *flags, "-I" + os.path.join(TOP, "library/include"),
                        "-I" + os.path.join(TOP, "platform/include"), os.path.join(TOP, "tools/fuzz/library_seeds.cpp"),
                        "-o", program, "-L" + os.path.join(build, "library"), "-L" + os.path.join(build, "platform"),
                        "-Wl,-rpath," + os.path.join(build, "library") + ":" + os.path.join(build, "platform"),
                        "-lvrx32", "-lwinlayer"], check=True)
        environment = dict(os.environ, WINLAYER_TRANSCRIPT="", ASAN_OPTIONS="detect_leaks=0")
        subprocess.run([program, TOP, work], check=True, env=environment)


def main():
    if len(sys.argv) > 1:
        library_made(os.path.abspath(sys.argv[1]))
    graphics()
    gdi32()
    user32()
    program()
    library_text()
    wininet()
    return 0


if __name__ == "__main__":
    sys.exit(main())

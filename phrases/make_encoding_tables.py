#!/usr/bin/env python3
"""Writes the tables of phrases/character_codec.cpp from the C library's iconv:
   make_encoding_tables.py OUTPUT.inc

Both builds, for Linux and for Windows, convert with these tables, so a phrase file decodes to
the same text on both systems whatever the system's own converters offer."""

import ctypes
import sys

libc = ctypes.CDLL(None, use_errno=True)
libc.iconv_open.restype = ctypes.c_void_p
libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
libc.iconv.restype = ctypes.c_size_t
libc.iconv.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_char_p),
                       ctypes.POINTER(ctypes.c_size_t), ctypes.POINTER(ctypes.c_char_p),
                       ctypes.POINTER(ctypes.c_size_t)]

FAILED = ctypes.c_size_t(-1).value
LEADS = range(0x81, 0xFF)
TRAILS = range(0x40, 0xFF)
FOUR_BYTE_BMP_COUNT = 39420  # 0x81308130 up to 0x8431A439, the part below U+10000


class Conversion:
    def __init__(self, to_code, from_code):
        self.handle = libc.iconv_open(to_code.encode(), from_code.encode())
        if self.handle == ctypes.c_void_p(-1).value:
            sys.exit(f"iconv cannot convert from {from_code} to {to_code}")

    def __call__(self, data):
        """The whole of `data` converted, or None when any of it does not convert."""
        libc.iconv(self.handle, None, None, None, None)
        source = ctypes.create_string_buffer(data, len(data))
        in_pointer = ctypes.c_char_p(ctypes.addressof(source))
        in_left = ctypes.c_size_t(len(data))
        target = ctypes.create_string_buffer(64)
        out_pointer = ctypes.c_char_p(ctypes.addressof(target))
        out_left = ctypes.c_size_t(64)
        if libc.iconv(self.handle, ctypes.byref(in_pointer), ctypes.byref(in_left),
                      ctypes.byref(out_pointer), ctypes.byref(out_left)) == FAILED:
            return None
        # A sequence cut off at the end is no character either.
        if libc.iconv(self.handle, None, None, ctypes.byref(out_pointer),
                      ctypes.byref(out_left)) == FAILED:
            return None
        return target.raw[:64 - out_left.value]


def decoder(name):
    convert = Conversion("UTF-32BE", name)

    def decode(data):
        out = convert(data)
        if out is None or len(out) != 4:
            return None
        return int.from_bytes(out, "big")
    return decode


def encoder(name):
    convert = Conversion(name, "UTF-32BE")
    return lambda code: convert(code.to_bytes(4, "big"))


def four_bytes(linear):
    b4 = linear % 10
    linear //= 10
    b3 = linear % 126
    linear //= 126
    b2 = linear % 10
    b1 = linear // 10
    return bytes([0x81 + b1, 0x30 + b2, 0x81 + b3, 0x30 + b4])


def two_byte_table(decode):
    table = []
    for lead in LEADS:
        for trail in TRAILS:
            code = decode(bytes([lead, trail]))
            table.append(code or 0)
    return table


def high_single_bytes(decode, name):
    """The codes of the bytes 80 to FF alone, 0 for those that are no character alone."""
    for byte in range(0x80):
        if decode(bytes([byte])) != byte:
            sys.exit(f"{name}: {byte:02X} is not ASCII")
    return [decode(bytes([byte])) or 0 for byte in range(0x80, 0x100)]


def four_byte_runs(decode):
    """(first linear index, first code, count) of every run of consecutive codes."""
    runs = []
    for linear in range(FOUR_BYTE_BMP_COUNT):
        code = decode(four_bytes(linear))
        if code is None:
            continue
        if runs and runs[-1][0] + runs[-1][2] == linear and runs[-1][1] + runs[-1][2] == code:
            runs[-1][2] += 1
        else:
            runs.append([linear, code, 1])
    return runs


def packed(data):
    return int.from_bytes(data, "big")


def encoding_exceptions(encode, decoded):
    """Codes whose encoding is not the first sequence that decodes to them: (code, bytes or 0).
    Of the codes past U+FFFF, only those that a table holds: the rest have their computed
    four-byte form in GB18030 and none in Big5."""
    exceptions = []
    codes = [code for code in range(0x80, 0x10000) if not 0xD800 <= code <= 0xDFFF]
    for code in codes + sorted(code for code in decoded if code > 0xFFFF):
        got = encode(code)
        got = packed(got) if got is not None else 0
        if decoded.get(code, 0) != got:
            exceptions.append((code, got))
    return exceptions


def inverse(single, two_byte, runs):
    decoded = {}
    for index, code in enumerate(single):
        if code:
            decoded.setdefault(code, 0x80 + index)
    for index, code in enumerate(two_byte):
        if code:
            sequence = (LEADS[index // len(TRAILS)] << 8) | TRAILS[index % len(TRAILS)]
            decoded.setdefault(code, sequence)
    for linear, code, count in runs:
        for step in range(count):
            decoded.setdefault(code + step, packed(four_bytes(linear + step)))
    return decoded


def check_supplementary(decode, encode):
    for code in (0x10000, 0x20000, 0x2A6D6, 0x10FFFF):
        linear = 189000 + code - 0x10000
        if decode(four_bytes(linear)) != code or encode(code) != four_bytes(linear):
            sys.exit(f"GB18030: U+{code:X} is not at its computed four-byte place")


def numbers(values, per_line=12):
    values = list(values)
    return "\n".join("    " + " ".join(f"{value}," for value in values[at:at + per_line])
                     for at in range(0, len(values), per_line))


def main():
    gb_decode, gb_encode = decoder("GB18030"), encoder("GB18030")
    big5_decode, big5_encode = decoder("BIG5"), encoder("BIG5")
    gb_single = high_single_bytes(gb_decode, "GB18030")
    big5_single = high_single_bytes(big5_decode, "Big5")
    check_supplementary(gb_decode, gb_encode)
    gb_two = two_byte_table(gb_decode)
    big5_two = two_byte_table(big5_decode)
    runs = four_byte_runs(gb_decode)
    gb_exceptions = encoding_exceptions(gb_encode, inverse(gb_single, gb_two, runs))
    big5_exceptions = encoding_exceptions(big5_encode, inverse(big5_single, big5_two, []))

    with open(sys.argv[1], "w", encoding="ascii") as out:
        out.write("// Generated by phrases/make_encoding_tables.py from the C library's iconv.\n\n")
        for name, table in (("kGb18030SingleByte", gb_single), ("kBig5SingleByte", big5_single),
                            ("kGb18030TwoByte", gb_two), ("kBig5TwoByte", big5_two)):
            out.write(f"constexpr uint32_t {name}[] = {{\n{numbers(table)}\n}};\n\n")
        out.write("constexpr FourByteRun kGb18030FourByteRuns[] = {\n")
        out.write(numbers((f"{{{a}, {b}, {c}}}" for a, b, c in runs), 4))
        out.write("\n};\n\n")
        for name, exceptions in (("kGb18030EncodingExceptions", gb_exceptions),
                                 ("kBig5EncodingExceptions", big5_exceptions)):
            out.write(f"constexpr EncodingException {name}[] = {{\n")
            out.write(numbers((f"{{{code}, {got}}}" for code, got in exceptions), 6) or "    {0, 0},")
            out.write("\n};\n\n")


main()

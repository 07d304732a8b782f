#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets under fuzz/corpus/<target>/.

The seeds are the byte strings the tests use: listing answers, memory answers, PDU lines,
message listings, the language files and a settings file. Run it again after changing a
seed; the files it writes are committed."""
import json
import pathlib
import shutil

ROOT = pathlib.Path(__file__).resolve().parent
CORPUS = ROOT / "corpus"
LNG = ROOT.parent / "LNG"
VCARDS = ROOT.parent / "tests" / "fixtures" / "vcard"

# OBEX codes as the phone sends them.
CONTINUE, OK = 0x90, 0xA0
BODY, END_OF_BODY, APP_PARAMETERS, CONNECTION_ID = 0x48, 0x49, 0x4C, 0xCB
CONNECTION = bytes([CONNECTION_ID, 0x02, 0x4E, 0x80, 0x4C])


def header(ident, value):
    length = len(value) + 3
    return bytes([ident, length >> 8, length & 0xFF]) + value


def answer(code, headers):
    length = len(headers) + 3
    return bytes([code, length >> 8, length & 0xFF]) + headers


def memory_answer(figure, tag=0x02):
    return answer(OK, CONNECTION + bytes([APP_PARAMETERS, 0x00, 0x09, tag, 0x04]) + figure.to_bytes(4, "big"))


def listing(entries):
    return (b'<?xml version="1.0"?>\n'
            b'<!DOCTYPE folder-listing SYSTEM "obex-folder-listing.dtd">\n'
            b'<folder-listing version="1.0">\n' + entries + b"</folder-listing>\n")


LISTING = listing(b'<folder name="Hry" modified="20060316T142501"/>\n'
                  b'<file name="a.txt" size="1234" modified="20070102T030405"/>\n'
                  b'<file name="first"/>\n'
                  b'<file name="\xE6\x97\xA5\xE6\x9C\xAC.txt" size="1"/>\n')
HALF = len(LISTING) // 2
LISTING_PARTS = (answer(CONTINUE, CONNECTION + header(BODY, LISTING[:HALF])) +
                 answer(OK, CONNECTION + header(END_OF_BODY, LISTING[HALF:])))
LAST_PART_ONLY = answer(OK, header(END_OF_BODY, LISTING))
MEMORY = memory_answer(123456789)
ERROR_ANSWER = b"AT^SQWE=3\r\r\nERROR\r\n"
ECHO_AND_OK = b"AT^SQWE=0\r\r\nOK\r\n"
REFUSAL = bytes([0xC4, 0x00, 0x08]) + CONNECTION
FILE_DATA = (answer(CONTINUE, CONNECTION + bytes([0xC3, 0x00, 0x00, 0x00, 0x0A]) + header(BODY, b"ten ")) +
             answer(OK, CONNECTION + header(END_OF_BODY, b"bytes.")))
# A file announced as 4 bytes whose second answer carries more than that.
FILE_OVERRUN = (answer(CONTINUE, CONNECTION + bytes([0xC3, 0x00, 0x00, 0x00, 0x04]) + header(BODY, b"ten ")) +
                answer(CONTINUE, CONNECTION + header(BODY, b"more")))
PUT_OK = answer(OK, CONNECTION)
PUT_CONTINUE = answer(CONTINUE, CONNECTION)

CENTRE = "07912460305002F0"
PDUS = [
    CENTRE + "04" + "0C91241032547698" + "0000" + "60301291405240" + "05E8329BFD06",
    CENTRE + "04" + "0B812143658709F1" + "0000" + "60301291405240" + "0361F118",
    CENTRE + "44" + "0C91241032547698" + "0000" + "60301291405240" + "090500032A02019069",
    CENTRE + "11000C912410325476980000A70361F118",  # a stored message
    "0011000C912410325476980000A70361F118",  # no international service centre
    CENTRE + "X40C91241032547698",
]
CMGL = [
    "\r\n+CMGL: 7,1,,23\r\nAA07\r\n+CMGL: 12,0,,23\r\nBB12\r\n+CMGL: 123,1,,152\r\nCC123\r\n"
    "+CMGL: 4567,3,,19\r\nDD4567\r\n\r\nOK\r\n",
    "\r\n+CMGL: 1,1,\"Eva\",23\r\nAA01\r\n+CMGL: 2,1,,23\r\nBB02\r\n\r\nOK\r\n",
    "\r\n+CMGL: 3,1,,23\r\n0791",
    "\r\n+CMGL: 1,1,,23\r\n%s\r\n+CMGL: 2,3,,17\r\n%s\r\n\r\nOK\r\n" % (PDUS[0], PDUS[3]),
]


def chunks(stream, size=40, quiet_after_last=True):
    """The stream as the window targets read it: a header byte before each chunk."""
    out = b""
    pieces = [stream[i:i + size] for i in range(0, len(stream), size)] or [b""]
    for index, piece in enumerate(pieces):
        quiet = 0x80 if quiet_after_last and index == len(pieces) - 1 else 0
        out += bytes([quiet | (max(len(piece), 1) - 1)]) + piece
    return out


def main_window_seeds():
    explorer, sms, connecting, subfolder = 0, 1, 2, 4
    cmgl = CMGL[3].encode()
    return {
        "listing": bytes([explorer, 0]) + chunks(LISTING_PARTS),
        "listing-subfolder": bytes([explorer | subfolder, 0]) + chunks(LAST_PART_ONLY, 64),
        "listing-connecting": bytes([explorer | connecting, 4]) + chunks(LISTING_PARTS, 128),
        "memory-free": bytes([explorer, 90]) + chunks(MEMORY, 10),
        "memory-total": bytes([explorer, 93]) + chunks(MEMORY),
        "error": bytes([explorer, 2]) + chunks(ERROR_ANSWER),
        "echo-ok": bytes([explorer, 1]) + chunks(ECHO_AND_OK, 10),
        "sms-listing": bytes([sms, 66]) + chunks(b"AT+CMGL=4\r" + b"\r\n+CPMS: 1,20\r\n\r\nOK\r\n" + cmgl),
        "sms-compose": bytes([sms | connecting, 0]) + chunks(b"AT+CMGS=17\r\r\n> " + b"\r\nERROR\r\n"),
    }


def transfer_seeds():
    upload, download, delete, rename, new_folder = range(5)
    subfolder, large, download_out = 1, 2, 4
    return {
        "upload-first": bytes([upload, 6, 0]) + chunks(PUT_OK),
        "upload-next": bytes([upload, 7, large]) + chunks(PUT_CONTINUE + PUT_OK),
        "upload-listing": bytes([upload, 5, subfolder]) + chunks(MEMORY + LISTING_PARTS),
        "download-header": bytes([download, 11, download_out]) + chunks(FILE_DATA, 128),
        "download-refused": bytes([download, 11, download_out]) + chunks(REFUSAL),
        "download-overrun": bytes([download, 11, download_out]) + chunks(FILE_OVERRUN, 128),
        "download-echo": bytes([download, 1, 0]) + chunks(ECHO_AND_OK, 10),
        "delete": bytes([delete, 10, subfolder]) + chunks(PUT_OK + LISTING_PARTS),
        "rename": bytes([rename, 9, 0]) + chunks(PUT_OK + LAST_PART_ONLY),
        "new-folder": bytes([new_folder, 12, 0]) + chunks(PUT_OK + ERROR_ANSWER),
    }


def listing_seeds():
    # The first byte says where the listing target cuts the input into two answers.
    split = LISTING_PARTS.index(bytes([OK]), 3)
    share = next(b for b in range(256) if b * (len(LISTING_PARTS) + 1) // 256 == split)
    return {
        "parts": bytes([share]) + LISTING_PARTS,
        "last-part": bytes([0]) + LAST_PART_ONLY,
        "memory": bytes([0]) + MEMORY,
        "error": bytes([0]) + b"\r\nERROR\r\n",
        "text": LISTING,
        "damaged": (b'<folder-listing><folder name="." /><folder name="&#x2E;&#x2E;"/><file name="half" size="1"\n'
                    b'<file name="" size="3"/>junk"<<<folder name="a\x00b"/><file name="x" size/><folder name="'
                    b'\n</folder-listing>'),
    }


def settings_seeds():
    full = {
        "číslo portu": "/dev/ttyUSB0", "rychlost": 115200, "číslo portu2": "ttyS0", "rychlost2": 57600,
        "jazyk": "CZ", "operator": "+420603052000",
        "favourite PC folders": ["/home/user/", "/tmp/"],
        "favourite phone folders": [["mmc", "Hry"], []],
    }
    mistyped = {"číslo portu": 3, "rychlost": "fast", "rychlost2": 1.5, "favourite phone folders": "mmc"}
    return {
        "full": json.dumps(full, ensure_ascii=False, indent=4).encode(),
        "mistyped": json.dumps(mistyped, ensure_ascii=False).encode(),
        "broken": b'{"jazyk": "EN", ',
    }


def manifest_seeds():
    return {
        "plain": b"Manifest-Version: 1.0\r\nMIDlet-Name: Hra\r\nMIDlet-Version: 1.0\r\n",
        "folded": b"Manifest-Version: 1.0\nMIDlet-1: Hra, /icon.png,\n  cz.hra.Main\nMIDlet-Jar-Size: 1\n",
        "sections": b"MIDlet-Name: Hra\n\nName: cz/hra/Main.class\nSHA1-Digest: abc=\n",
        "bom": b"\xef\xbb\xbfMIDlet-Name: Hra\rMIDlet-Jar-URL: old.jar\r",
    }


def write(target, seeds):
    folder = CORPUS / target
    if folder.exists():
        shutil.rmtree(folder)
    folder.mkdir(parents=True)
    for name, data in seeds.items():
        (folder / name).write_bytes(data)


def main():
    write("fuzz_listing", listing_seeds())
    write("fuzz_receive_main", main_window_seeds())
    write("fuzz_receive_transfer", transfer_seeds())
    write("fuzz_pdu", {"pdu-%d" % i: p.encode() for i, p in enumerate(PDUS)})
    write("fuzz_smslist", {"cmgl-%d" % i: c.encode() for i, c in enumerate(CMGL)})
    write("fuzz_language", {path.stem: path.read_bytes() for path in sorted(LNG.glob("*.txt"))})
    write("fuzz_settings", settings_seeds())
    write("fuzz_manifest", manifest_seeds())
    write("fuzz_vcard", {path.stem: path.read_bytes() for path in sorted(VCARDS.glob("*.vcf"))})


if __name__ == "__main__":
    main()

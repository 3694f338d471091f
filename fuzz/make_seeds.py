#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets into corpus/<target>/.

Seeds are small valid inputs (and a few near-misses) that show each decoder
the shape of what it reads; the fuzzer mutates from there. Crash inputs that
fuzzing finds are added to the same folders by hand and are not written here.
Run again after changing a seed; it only (over)writes the files it names.
"""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data.encode() if isinstance(data, str) else data)


# ---- the channel codec: standard message encoding -------------------------

def size(n):
    if n < 254:
        return bytes([n])
    if n <= 0xFFFF:
        return bytes([254]) + struct.pack("<H", n)
    return bytes([255]) + struct.pack("<I", n)


class Enc:
    def __init__(self):
        self.out = bytearray()

    def align(self, n):
        while len(self.out) % n:
            self.out.append(0)

    def value(self, v):
        o = self.out
        if v is None:
            o.append(0)
        elif v is True:
            o.append(1)
        elif v is False:
            o.append(2)
        elif isinstance(v, int):
            if -2**31 <= v < 2**31:
                o.append(3)
                o += struct.pack("<i", v)
            else:
                o.append(4)
                o += struct.pack("<q", v)
        elif isinstance(v, float):
            o.append(6)
            self.align(8)
            o += struct.pack("<d", v)
        elif isinstance(v, str):
            b = v.encode()
            o.append(7)
            o += size(len(b)) + b
        elif isinstance(v, bytes):
            o.append(8)
            o += size(len(v)) + v
        elif isinstance(v, list):
            o.append(12)
            o += size(len(v))
            for item in v:
                self.value(item)
        elif isinstance(v, dict):
            o.append(13)
            o += size(len(v))
            for k, item in v.items():
                self.value(k)
                self.value(item)
        return self


def encode(*values):
    e = Enc()
    for v in values:
        e.value(v)
    return bytes(e.out)


DISPLAY = {"displayId": 1, "displayName": "Touch Monitor", "x": 0.0, "y": 0.0, "width": 1920.0,
           "height": 1080.0, "isMain": True, "vendorId": 7908, "productId": 5633, "rotation": 90}

write("codec", "scalars", encode([None, True, False, 7, -2**40, 2.5, "文字", b"\x01\x02"]))
write("codec", "map", encode({"a": [1, 2.0, {"b": None}]}))
write("codec", "method_call", encode("setBrightness", {"value": 50}))
write("codec", "success_envelope", b"\x00" + encode(42))
write("codec", "error_envelope", b"\x01" + encode("code", "message", None))
write("codec", "long_string", encode("x" * 300))

write("display_info", "display", encode(DISPLAY))
write("display_info", "display_list", encode([DISPLAY, dict(DISPLAY, displayId=2, isMain=False, vendorId="<null>",
                                                           productId=None, rotation=None)]))
write("display_info", "extreme_ids", encode([dict(DISPLAY, vendorId=-2**63, productId=2**63 - 1,
                                                  displayId=-1, x=float("nan"), width=float("inf"))]))
write("display_info", "missing_key", encode([{"displayId": 1}]))

# ---- touch panel input report: ten 8-byte slots + 4 trailing bytes --------

def touch_report(contacts):
    slots = bytearray(84)
    for slot, (x, y) in contacts.items():
        base = slot * 8
        slots[base + 1] = 1
        slots[base + 3:base + 5] = struct.pack("<H", x)
        slots[base + 5:base + 7] = struct.pack("<H", y)
        slots[base + 7] = 0x30
    return bytes(slots)


write("touch_report", "no_contact", touch_report({}))
write("touch_report", "one_contact", touch_report({0: (2048, 1024)}))
write("touch_report", "ten_contacts", touch_report({i: (i * 400, 4096 - i * 400) for i in range(10)}))
write("touch_report", "outside_panel", touch_report({3: (4097, 10)}))
write("touch_report", "short", touch_report({0: (1, 1)})[:83])

# ---- OSD input reports ---------------------------------------------------

for code, value in [(0x01, 50), (0x05, 4), (0x05, 9), (0x06, 255), (0x0E, 200), (0x0F, 1), (0x10, 3), (0x0D, 0)]:
    write("osd_response", "code_%02x_%d" % (code, value), bytes([0x00, 0x6A, code, value]) + bytes(60))
write("osd_response", "short", b"\x00\x6a\x01")

# ---- EDID base block ------------------------------------------------------

def edid(name=b"TouchMon", vendor=0x1EE4, product=0x1601, serial=12345, extension=b""):
    block = bytearray(128)
    block[0:8] = b"\x00\xff\xff\xff\xff\xff\xff\x00"
    block[8:10] = struct.pack(">H", vendor)
    block[10:12] = struct.pack("<H", product)
    block[12:16] = struct.pack("<I", serial)
    block[18:20] = b"\x01\x04"
    block[72:77] = b"\x00\x00\x00\xfc\x00"
    block[77:90] = (name + b"\n").ljust(13, b" ")[:13]
    block[126] = 1 if extension else 0
    block[127] = (-sum(block[:127])) & 0xFF
    return bytes(block) + extension


write("edid", "named", edid())
write("edid", "with_extension", edid(extension=b"\x02\x03" + bytes(126)))
write("edid", "unnamed", edid(name=b""))
write("edid", "bad_checksum", edid()[:127] + b"\x00")
write("edid", "short", edid()[:100])

# ---- XML property lists ---------------------------------------------------

PLIST_HEAD = '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n'
write("property_list", "displays", PLIST_HEAD + """<array><dict>
<key>_name</key><string>Touch Monitor</string>
<key>_spdisplays_pixels</key><string>1920 x 1080</string>
<key>spdisplays_main</key><true/>
<key>_spdisplays_displayID</key><integer>4</integer>
<key>scale</key><real>2.5</real>
<key>when</key><date>2024-01-02T03:04:05Z</date>
<key>edid</key><data>AP///////wA=</data>
</dict></array></plist>
""")
write("property_list", "nested", PLIST_HEAD + "<array>" * 70 + "</array>" * 70 + "</plist>")
write("property_list", "bad_integer", PLIST_HEAD + "<integer>12x</integer></plist>")
write("property_list", "dict_without_key", PLIST_HEAD + "<dict><string>a</string></dict></plist>")

# ---- relayctl's JSON ------------------------------------------------------

write("relayctl_json", "object", '{"displayId": 1, "scale": 1.0, "name": "a\\u00e9\\n", "on": true, "x": null}')
write("relayctl_json", "numbers", '[0, -1, 9223372036854775807, -9223372036854775808, 1e308, 1.5e-300, NaN, '
                                  'Infinity, -Infinity, 18446744073709551616]')
write("relayctl_json", "nested", "[" * 300 + "]" * 300)
write("relayctl_json", "surrogates", '["\\ud83d\\ude00", "\\udc00"]')
write("relayctl_json", "trailing", '{"a": 1} x')

# ---- the simulator's wire protocol ----------------------------------------

def frame(kind, body=b""):
    payload = bytes([kind]) + body
    return struct.pack("<I", len(payload)) + payload


def wstr(s):
    return struct.pack("<I", len(s)) + s


osd_query = bytes([0x00, 0x6A, 0x2C, 0x01, 0x04])
osd_set = bytes([0x00, 0x6A, 0x2A, 0x01, 0x02, 0x00, 0x32])
write("sim_wire", "enumerate_open_write", frame(0x01) + frame(0x03, struct.pack("<HH", 0x1A86, 0xE5E3) + wstr(b""))
      + frame(0x04, wstr(osd_set)) + frame(0x04, wstr(osd_query)) + frame(0x13) + frame(0x14) + frame(0x15))
write("sim_wire", "touch_unplug", frame(0x02, wstr(b"sim:touch")) + frame(0x02, wstr(b"sim:osd"))
      + frame(0x12, bytes([2]) + struct.pack("<HHHH", 100, 200, 4096, 4096)) + frame(0x11) + frame(0x10)
      + frame(0x04, wstr(b"\x00")))
write("sim_wire", "malformed", frame(0x01, b"extra") + struct.pack("<I", 0) + frame(0x7F) + frame(0x12, b"\x05")
      + frame(0x04, struct.pack("<I", 0xFFFFFFF0)))
write("sim_wire", "too_large", struct.pack("<I", 0x7FFFFFFF) + b"\x01")
write("sim_wire", "device_list", frame(0x82, b"\x01" + wstr(b"p") + b"\x86\x1a\xe3\xe5" + wstr(b"s") + b"\x00\x01"
                                        + wstr(b"m") + wstr(b"t") + b"\x00\xff\x01\x00" + struct.pack("<i", 0)))

# ---- the display tool's listing -------------------------------------------

def placer_block(persistent, contextual, serial, kind, res, origin, rotation, modes):
    lines = ["Persistent screen id: " + persistent, "Contextual screen id: %d" % contextual,
             "Serial screen id: " + serial, "Type: " + kind, "Resolution: " + res, "Hertz: 60", "Color Depth: 8",
             "Scaling: on", "Origin: " + origin, "Rotation: %d" % rotation, "Enabled: true",
             "Resolutions for rotation %d:" % rotation]
    lines += ["  mode %d: %s" % (i, mode) for i, mode in enumerate(modes)]
    return "\n".join(lines) + "\n"


PLACER_MAIN = placer_block("37D8832A-2D66-02CA-B9F7-8F30A301B230", 1, "s4251086178", "MacBook built in screen",
                           "1440x900", "(0,0) - main display", 0,
                           ["res:1440x900 hz:60 color_depth:4", "res:1440x900 hz:60 color_depth:8 scaling:on"
                            " <-- current mode", "res:1920x1080 hz:60 color_depth:8 scaling:on"])
PLACER_TOUCH = placer_block("5C6A1F02-8E21-4B7A-A0C3-2E5D61F0A9B4", 2, "s2306", "15 inch external screen",
                            "1920x1080", "(1440,0)", 90,
                            ["res:1920x1080 hz:60 color_depth:8 <-- current mode", "res:1280x720 hz:60 color_depth:8",
                             "res:1920x1080 hz:60 color_depth:8 scaling:on"])
PLACER_TAIL = ("\nExecute the command below to set your screens to the current arrangement:\n\n"
               'displayplacer "id:37D8832A-2D66-02CA-B9F7-8F30A301B230 res:1440x900 hz:60 color_depth:8 enabled:true'
               ' scaling:on origin:(0,0) degree:0" "id:5C6A1F02-8E21-4B7A-A0C3-2E5D61F0A9B4 res:1920x1080 hz:60'
               ' color_depth:8 enabled:true scaling:on origin:(1440,0) degree:90"\n')
write("display_placer_text", "two_displays", PLACER_MAIN + "\n" + PLACER_TOUCH + PLACER_TAIL)
# A warning before any block, a commented id, values that are not numbers,
# CRLF line ends and a block cut off in its mode list.
write("display_placer_text", "garbled", "Contextual screen id: 2\r\nUnable to find screen 9\r\n\r\n"
      "  Persistent screen id: 5C6A1F02 - external  \r\nContextual screen id:2:extra\r\nHertz: N/A\r\n"
      "Rotation: ninety - rotate\r\nOrigin: (1440,0\r\nEnabled: yes\r\nResolution:\r\nResolutions for rotation 0:\r\n"
      "  mode 0: res:1920x1080 hz:60 scaled\r\n  mode 1: res:19")
write("display_placer_text", "empty", "")
# Screen arguments, one a line: a swap with the new main display given last,
# a resolution change whose neighbour follows, values at and past the edges.
write("display_placer_text", "arguments",
      "id:1 origin:(1920,0)\nid:2 origin:(0,0)\nid:3 res:1920x1080 hz:59.94 origin:(0,1200) degree:90\n"
      "id:1 res:16384x16384 origin:(-16384,16384)\nid:2 origin:(99999999999,0) hz:1000.5\n")
# Numbers that do not fit, each on its own line (all refused).
write("display_placer_text", "out_of_range",
      "id:1 origin:(99999999999,0)\nid:1 origin:(0,-99999999999)\nid:1 origin:(16385,0)\n"
      "id:1 res:99999999999x1080\nid:1 res:1920x4294967297\nid:1 res:0x1080\n"
      "id:1 hz:99999999999999999999\nid:1 hz:1000.5\nid:1 degree:99999999999\n"
      "id:1 color_depth:99999999999\nid:2 origin:(-9223372036854775808,9223372036854775807)\n")

# ---- the update feed ------------------------------------------------------

APPCAST_HEAD = ('<?xml version="1.0" encoding="utf-8"?>\n'
                '<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle">\n'
                '<channel>\n<title>TAVRIX</title>\n')
write("appcast", "two_items", APPCAST_HEAD + """<item>
<title>Version 1.9</title>
<sparkle:version>19</sparkle:version>
<sparkle:shortVersionString>1.9</sparkle:shortVersionString>
<enclosure url="files/tavrix_1.9.deb" length="1200" type="application/vnd.debian.binary-package"
           sparkle:edSignature="c2lnbmF0dXJl"/>
</item>
<item>
<title>Version 1.10</title>
<enclosure url="https://cdn.example/tavrix_1.10.deb" length="2048" type="application/vnd.debian.binary-package"
           sparkle:version="110" sparkle:shortVersionString="1.10" sparkle:edSignature="AAAA"/>
</item>
</channel>
</rss>
""")
write("appcast", "malformed", APPCAST_HEAD + '<item><title>1.2<enclosure url="a.deb" length="1"/></item></channel>')
write("appcast", "missing_attributes", APPCAST_HEAD + """<item><title>no url</title>
<enclosure sparkle:version="3" length="-5"/></item>
<item><sparkle:shortVersionString>2.0b</sparkle:shortVersionString><enclosure length="12x" type=""/></item>
<item><title>no version</title><enclosure url="x.deb" length="9"/></item>
<item><title>no enclosure</title><sparkle:version>4</sparkle:version></item>
</channel></rss>
""")

# ---- the feedback service's answers ---------------------------------------

write("feedback_result", "success", '{"code": 200, "msg": "ok", "data": {"id": 42}}')
write("feedback_result", "error_code", '{"code": 500.9, "msg": "server busy %1", "data": null}')
write("feedback_result", "malformed", '{"code": 200, "msg": "ok"')
write("feedback_result", "wrong_types", '{"code": "200", "msg": 7, "data": [1, "x", true]}')

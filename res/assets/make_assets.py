#!/usr/bin/python3
"""Draws the program's binary resources and writes them next to this script.

    res/assets/make_assets.py [--output DIR]

Run it by hand after changing a picture, and check in what it writes; builds use the checked-in files and
need nothing of this. It needs only Debian's python3, libfreetype6 and fonts-noto-cjk: the pictures are
shapes described below in unit coordinates (0..1, y down), a few letters in a pixel font, and the main
icon's character, which FreeType renders from Noto Sans CJK SC Bold. Files are written byte by byte, with
nothing in them that changes from run to run, so the same packages give the same bytes.

What it writes (resource numbers as the program looks them up):
  icon128.ico      the program's icon: one 128 x 128 image, 32 bits with alpha
  icon129.ico      the document icon; 132 to 135 the forward, back, stop and refresh icons:
  icon132..135.ico   32 x 32 and 16 x 16 at 4 bits each
  icon136.ico      the badge, ten images (see BADGE_IMAGES)
  bitmap128.bmp    the tool bar buttons: 112 x 16, 4 bits, seven images on light grey
  mainicon-N.png   the program's icon at the desktop's standard sizes, for the icon theme
"""

import argparse
import ctypes
import ctypes.util
import math
import os
import struct
import zlib

MAIN_ICON_CHARACTER = "禾"
MAIN_ICON_BLUE = (0x1F, 0x5F, 0xBF)
MAIN_ICON_FONT = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"
MAIN_ICON_FAMILY = b"Noto Sans CJK SC"
THEME_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)

# The sixteen colours of the 4-bit images, in the order that every 16-colour palette of the desktop uses.
BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER = (
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
    (192, 192, 192))
GREY, RED, LIME, YELLOW, BLUE, FUCHSIA, AQUA, WHITE = (
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255),
    (255, 255, 255))
PALETTE_16 = [BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER,
              GREY, RED, LIME, YELLOW, BLUE, FUCHSIA, AQUA, WHITE]
# 256 colours: the sixteen, a 6 x 6 x 6 colour cube, and 24 greys.
PALETTE_256 = (PALETTE_16
               + [(r * 51, g * 51, b * 51) for r in range(6) for g in range(6) for b in range(6)]
               + [(8 + 10 * i,) * 3 for i in range(24)])
PALETTE_2 = [BLACK, WHITE]

TRANSPARENT = None


# --- Shapes: predicates on a point in unit coordinates ------------------------------------------------

def polygon(points):
    def inside(x, y):
        hit = False
        for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                hit = not hit
        return hit
    return inside


def regular_polygon(cx, cy, r, n, start_degrees):
    return polygon([(cx + r * math.cos(math.radians(start_degrees + i * 360 / n)),
                     cy + r * math.sin(math.radians(start_degrees + i * 360 / n))) for i in range(n)])


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


def disc(cx, cy, r):
    return ellipse(cx, cy, r, r)


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def segment(x0, y0, x1, y1, half_width):
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
        return (x - x0 - t * dx) ** 2 + (y - y0 - t * dy) ** 2 <= half_width ** 2
    return inside


def union(*shapes):
    return lambda x, y: any(shape(x, y) for shape in shapes)


def intersection(*shapes):
    return lambda x, y: all(shape(x, y) for shape in shapes)


def minus(shape, hole):
    return lambda x, y: shape(x, y) and not hole(x, y)


def mirrored(shape):
    return lambda x, y: shape(1 - x, y)


def outline(shape, width):
    """The band of the given width just outside the shape."""
    offsets = [(width * math.cos(a * math.pi / 4), width * math.sin(a * math.pi / 4)) for a in range(8)]
    return lambda x, y: not shape(x, y) and any(shape(x + dx, y + dy) for dx, dy in offsets)


# --- Pixel letters for texts too small for a font ------------------------------------------------------

LETTERS_3X5 = {
    "D": ["##.", "#.#", "#.#", "#.#", "##."],
    "O": ["###", "#.#", "#.#", "#.#", "###"],
    "C": ["###", "#..", "#..", "#..", "###"],
    "1": [".#.", "##.", ".#.", ".#.", "###"],
}
LETTERS_4X7 = {
    "D": ["###.", "#..#", "#..#", "#..#", "#..#", "#..#", "###."],
    "O": [".##.", "#..#", "#..#", "#..#", "#..#", "#..#", ".##."],
    "C": [".###", "#...", "#...", "#...", "#...", "#...", ".###"],
    "1": [".#..", "##..", ".#..", ".#..", ".#..", ".#..", "###."],
    "S": [".###", "#...", "#...", ".##.", "...#", "...#", "###."],
    "T": ["####", ".#..", ".#..", ".#..", ".#..", ".#..", ".#.."],
    "P": ["###.", "#..#", "#..#", "###.", "#...", "#...", "#..."],
}


def pixel_text(text, letters, left, top, gap):
    """The set of pixels that the text covers, its top left corner at (left, top)."""
    pixels = set()
    x = left
    for letter in text:
        rows = letters[letter]
        for dy, row in enumerate(rows):
            for dx, cell in enumerate(row):
                if cell == "#":
                    pixels.add((x + dx, top + dy))
        x += len(rows[0]) + gap
    return pixels


def text_width(text, letters, gap):
    return sum(len(letters[letter][0]) for letter in text) + gap * (len(text) - 1)


# --- Pictures: a picture is a list of layers, topmost first --------------------------------------------
# A layer is (shape, colour) in unit coordinates, or ("pixels", set, colour) in the image's own pixels.

def stroke(size):
    """One pixel, in unit coordinates, at this image size."""
    return 1.0 / size


def arrow_right(size):
    body = polygon([(0.12, 0.36), (0.5, 0.36), (0.5, 0.12), (0.88, 0.5), (0.5, 0.88), (0.5, 0.64),
                    (0.12, 0.64)])
    return [(outline(body, stroke(size)), BLACK), (body, GREEN)]


def arrow_left(size):
    return [(mirrored(shape), colour) for shape, colour in arrow_right(size)]


def stop_sign(size):
    octagon = regular_polygon(0.5, 0.5, 0.5, 8, 22.5)
    border = minus(octagon, regular_polygon(0.5, 0.5, 0.5 - 1.5 * stroke(size), 8, 22.5))
    layers = []
    if size >= 32:
        width = text_width("STOP", LETTERS_4X7, 1)
        layers.append(("pixels", pixel_text("STOP", LETTERS_4X7, (size - width) // 2, (size - 7) // 2, 1),
                       WHITE))
    else:
        layers.append((rect(0.22, 0.44, 0.78, 0.58), WHITE))
    return layers + [(border, WHITE), (octagon, RED)]


def globe(size):
    ball = disc(0.5, 0.5, 0.46)
    land = intersection(ball, union(ellipse(0.3, 0.36, 0.16, 0.12), ellipse(0.66, 0.66, 0.14, 0.18),
                                    ellipse(0.7, 0.26, 0.08, 0.06)))
    s = stroke(size)
    grid = intersection(ball, union(
        rect(0, 0.5 - s / 2, 1, 0.5 + s / 2),
        rect(0.5 - s / 2, 0, 0.5 + s / 2, 1),
        minus(ellipse(0.5, 0.5, 0.22, 0.46), ellipse(0.5, 0.5, 0.22 - s, 0.46 - s))))
    return [(outline(ball, s), NAVY), (grid, AQUA), (land, GREEN), (ball, BLUE)]


def magnifier(size):
    s = stroke(size)
    lens = disc(0.4, 0.4, 0.26)
    rim = minus(disc(0.4, 0.4, 0.33), lens)
    handle = segment(0.64, 0.64, 0.88, 0.88, 0.09)
    return [(rim, BLACK), (lens, AQUA), (outline(handle, s), BLACK), (handle, MAROON)]


def space_shuttle(size):
    s = stroke(size)
    body = polygon([(0.5, 0.04), (0.6, 0.22), (0.6, 0.46), (0.88, 0.8), (0.6, 0.8), (0.58, 0.88),
                    (0.42, 0.88), (0.4, 0.8), (0.12, 0.8), (0.4, 0.46), (0.4, 0.22)])
    nose = intersection(body, rect(0, 0, 1, 0.2))
    flame = rect(0.44, 0.88, 0.56, 1.0)
    return [(outline(body, s), BLACK), (nose, BLACK), (flame, RED), (body, WHITE)]


def question_mark(size):
    s = stroke(size)
    hook = union(
        minus(minus(disc(0.5, 0.3, 0.26), disc(0.5, 0.3, 0.11)), rect(0, 0.3, 0.5, 1)),
        rect(0.42, 0.5, 0.58, 0.7))
    dot = rect(0.42, 0.78, 0.58, 0.94)
    mark = union(hook, dot)
    return [(outline(mark, s), BLACK), (mark, YELLOW)]


def document(size):
    s = stroke(size)
    if size >= 32:
        page = polygon([(0.16, 0.04), (0.66, 0.04), (0.86, 0.24), (0.86, 0.96), (0.16, 0.96)])
        letters, gap, top = LETTERS_4X7, 1, size // 2
    else:
        page = polygon([(0.06, 0.0), (0.7, 0.0), (0.94, 0.24), (0.94, 1.0), (0.06, 1.0)])
        letters, gap, top = LETTERS_3X5, 0, size // 2
    fold = intersection(page, polygon([(0.6, 0.0), (0.6, 0.3), (0.95, 0.3)]))
    width = text_width("DOC1", letters, gap)
    label = pixel_text("DOC1", letters, (size - width + 1) // 2, top, gap)
    return [("pixels", label, RED), (outline(fold, s), GREY), (fold, SILVER),
            (outline(page, s), BLACK), (page, WHITE)]


def badge(size):
    s = stroke(size)
    outer = polygon([(0.5, 0.02), (0.92, 0.24), (0.92, 0.62), (0.5, 0.98), (0.08, 0.62), (0.08, 0.24)])
    inner = polygon([(0.5, 0.16), (0.8, 0.32), (0.8, 0.58), (0.5, 0.84), (0.2, 0.58), (0.2, 0.32)])
    return [(outline(inner, s), AQUA), (outline(outer, s), NAVY), (outer, TEAL)]


# --- Raster ----------------------------------------------------------------------------------------------

def render(layers, size, background=TRANSPARENT, samples=1):
    """Rows of (r, g, b, a): each pixel is the average of samples x samples points, each taking the colour
    of the topmost layer that covers it."""
    pixel_layers = [(layer[1], layer[2]) for layer in layers if layer[0] == "pixels"]
    shape_layers = [layer for layer in layers if layer[0] != "pixels"]
    image = []
    for py in range(size):
        row = []
        for px in range(size):
            painted = [colour for pixels, colour in pixel_layers if (px, py) in pixels]
            if painted:
                row.append(painted[0] + (255,))
                continue
            total = [0, 0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) / size
                    y = (py + (sy + 0.5) / samples) / size
                    colour = next((c for shape, c in shape_layers if shape(x, y)), background)
                    if colour is not TRANSPARENT:
                        total = [t + v for t, v in zip(total, colour + (1,))]
            count = samples * samples
            alpha = total[3]
            if alpha == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(round(v / alpha) for v in total[:3]) + (round(255 * alpha / count),))
        image.append(row)
    return image


def nearest_index(colour, palette):
    return min(range(len(palette)),
               key=lambda i: sum((a - b) ** 2 for a, b in zip(colour, palette[i])))


# --- FreeType, for the main icon's character --------------------------------------------------------------

class FT_Generic(ctypes.Structure):
    _fields_ = [("data", ctypes.c_void_p), ("finalizer", ctypes.c_void_p)]


class FT_BBox(ctypes.Structure):
    _fields_ = [(name, ctypes.c_long) for name in ("xMin", "yMin", "xMax", "yMax")]


class FT_Vector(ctypes.Structure):
    _fields_ = [("x", ctypes.c_long), ("y", ctypes.c_long)]


class FT_Glyph_Metrics(ctypes.Structure):
    _fields_ = [(name, ctypes.c_long) for name in ("width", "height", "horiBearingX", "horiBearingY",
                                                   "horiAdvance", "vertBearingX", "vertBearingY",
                                                   "vertAdvance")]


class FT_Bitmap(ctypes.Structure):
    _fields_ = [("rows", ctypes.c_uint), ("width", ctypes.c_uint), ("pitch", ctypes.c_int),
                ("buffer", ctypes.POINTER(ctypes.c_ubyte)), ("num_grays", ctypes.c_ushort),
                ("pixel_mode", ctypes.c_ubyte), ("palette_mode", ctypes.c_ubyte),
                ("palette", ctypes.c_void_p)]


class FT_GlyphSlotRec(ctypes.Structure):
    _fields_ = [("library", ctypes.c_void_p), ("face", ctypes.c_void_p), ("next", ctypes.c_void_p),
                ("glyph_index", ctypes.c_uint), ("generic", FT_Generic), ("metrics", FT_Glyph_Metrics),
                ("linearHoriAdvance", ctypes.c_long), ("linearVertAdvance", ctypes.c_long),
                ("advance", FT_Vector), ("format", ctypes.c_uint), ("bitmap", FT_Bitmap),
                ("bitmap_left", ctypes.c_int), ("bitmap_top", ctypes.c_int)]


class FT_FaceRec(ctypes.Structure):
    _fields_ = [("num_faces", ctypes.c_long), ("face_index", ctypes.c_long), ("face_flags", ctypes.c_long),
                ("style_flags", ctypes.c_long), ("num_glyphs", ctypes.c_long),
                ("family_name", ctypes.c_char_p), ("style_name", ctypes.c_char_p),
                ("num_fixed_sizes", ctypes.c_int), ("available_sizes", ctypes.c_void_p),
                ("num_charmaps", ctypes.c_int), ("charmaps", ctypes.c_void_p), ("generic", FT_Generic),
                ("bbox", FT_BBox), ("units_per_EM", ctypes.c_ushort), ("ascender", ctypes.c_short),
                ("descender", ctypes.c_short), ("height", ctypes.c_short),
                ("max_advance_width", ctypes.c_short), ("max_advance_height", ctypes.c_short),
                ("underline_position", ctypes.c_short), ("underline_thickness", ctypes.c_short),
                ("glyph", ctypes.POINTER(FT_GlyphSlotRec))]


FT_LOAD_RENDER = 1 << 2
FT_PIXEL_MODE_GRAY = 2


class GlyphRenderer:
    def __init__(self, font_path, family):
        self.ft = ctypes.CDLL(ctypes.util.find_library("freetype") or "libfreetype.so.6")
        self.ft.FT_New_Face.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_long,
                                        ctypes.POINTER(ctypes.POINTER(FT_FaceRec))]
        self.ft.FT_Set_Pixel_Sizes.argtypes = [ctypes.POINTER(FT_FaceRec), ctypes.c_uint, ctypes.c_uint]
        self.ft.FT_Load_Char.argtypes = [ctypes.POINTER(FT_FaceRec), ctypes.c_ulong, ctypes.c_int32]
        self.ft.FT_Done_Face.argtypes = [ctypes.POINTER(FT_FaceRec)]
        self.library = ctypes.c_void_p()
        self.check(self.ft.FT_Init_FreeType(ctypes.byref(self.library)), "FT_Init_FreeType")
        self.face = None
        index = 0
        while self.face is None:
            face = ctypes.POINTER(FT_FaceRec)()
            self.check(self.ft.FT_New_Face(self.library, font_path.encode(), index, ctypes.byref(face)),
                       "FT_New_Face " + font_path)
            if face.contents.family_name == family:
                self.face = face
            else:
                count = face.contents.num_faces
                self.ft.FT_Done_Face(face)
                index += 1
                if index >= count:
                    raise SystemExit(f"{font_path} has no face of the family {family.decode()}")

    @staticmethod
    def check(error, what):
        if error:
            raise SystemExit(f"{what} failed with FreeType error {error}")

    def coverage(self, character, pixel_size):
        """The character's ink as rows of 0..255 coverage."""
        self.check(self.ft.FT_Set_Pixel_Sizes(self.face, 0, pixel_size), "FT_Set_Pixel_Sizes")
        self.check(self.ft.FT_Load_Char(self.face, ord(character), FT_LOAD_RENDER), "FT_Load_Char")
        bitmap = self.face.contents.glyph.contents.bitmap
        if bitmap.pixel_mode != FT_PIXEL_MODE_GRAY:
            raise SystemExit("FreeType rendered no grey-level bitmap")
        return [[bitmap.buffer[y * bitmap.pitch + x] for x in range(bitmap.width)] for y in range(bitmap.rows)]


def main_icon(renderer, size):
    """The character in white, its ink about three quarters of the side, centred on the blue square."""
    pixel_size = round(size * 0.82)
    while True:
        ink = renderer.coverage(MAIN_ICON_CHARACTER, pixel_size)
        if max(len(ink), len(ink[0])) <= round(size * 0.76) or pixel_size <= 1:
            break
        pixel_size -= 1
    top, left = (size - len(ink)) // 2, (size - len(ink[0])) // 2
    image = [[MAIN_ICON_BLUE + (255,) for _ in range(size)] for _ in range(size)]
    for y, row in enumerate(ink):
        for x, cover in enumerate(row):
            image[top + y][left + x] = tuple(
                (255 * cover + blue * (255 - cover) + 127) // 255 for blue in MAIN_ICON_BLUE) + (255,)
    return image


# --- File formats ------------------------------------------------------------------------------------------

def pack_rows(rows, bits):
    """Bottom-up rows of palette indices or (b, g, r[, a]) bytes, each row padded to four bytes."""
    out = bytearray()
    for row in reversed(rows):
        line = bytearray()
        if bits >= 24:
            for pixel in row:
                line += bytes(pixel)
        else:
            per_byte = 8 // bits
            for i in range(0, len(row), per_byte):
                value = 0
                for j in range(per_byte):
                    index = row[i + j] if i + j < len(row) else 0
                    value |= index << (8 - bits * (j + 1))
                line.append(value)
        line += bytes(-len(line) % 4)
        out += line
    return bytes(out)


def info_header(width, height, bits, image_size):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, image_size, 0, 0, 0, 0)


def palette_bytes(palette):
    return b"".join(bytes((b, g, r, 0)) for r, g, b in palette)


def palette_for(bits):
    return {1: PALETTE_2, 4: PALETTE_16, 8: PALETTE_256}.get(bits)


def icon_image(image, bits):
    """One image of an icon: its header, palette, colour bits and AND mask (1 = transparent)."""
    size = len(image)
    palette = palette_for(bits)
    if palette:
        colour_rows = [[nearest_index(p[:3], palette) if p[3] >= 128 else 0 for p in row] for row in image]
    elif bits == 24:
        colour_rows = [[(p[2], p[1], p[0]) if p[3] >= 128 else (0, 0, 0) for p in row] for row in image]
    else:
        colour_rows = [[(p[2], p[1], p[0], p[3]) for p in row] for row in image]
    colour = pack_rows(colour_rows, bits)
    mask = pack_rows([[1 if (p[3] == 0 if bits == 32 else p[3] < 128) else 0 for p in row] for row in image],
                     1)
    body = info_header(size, 2 * size, bits, len(colour) + len(mask))
    return body + (palette_bytes(palette) if palette else b"") + colour + mask, len(palette or [])


def ico_file(images):
    """An icon file: the directory, then each (image rows, bits) in the order given."""
    blobs = [icon_image(image, bits) + (len(image), bits) for image, bits in images]
    out = struct.pack("<HHH", 0, 1, len(blobs))
    offset = 6 + 16 * len(blobs)
    for data, colours, size, bits in blobs:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, colours % 256, 0, 1, bits, len(data), offset)
        offset += len(data)
    return out + b"".join(data for data, _, _, _ in blobs)


def bmp_file(rows, bits):
    palette = palette_for(bits)
    indices = [[nearest_index(p[:3], palette) for p in row] for row in rows]
    pixels = pack_rows(indices, bits)
    header = info_header(len(rows[0]), len(rows), bits, len(pixels)) + palette_bytes(palette)
    offset = 14 + len(header)
    return struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset) + header + pixels


def png_file(image):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in image)
    header = struct.pack(">IIBBBBB", len(image[0]), len(image), 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


# --- The resources -------------------------------------------------------------------------------------------

# Tool bar 128's buttons in its order: navigate, home, back, forward, stop, refresh, About.
TOOL_BAR_PICTURES = [magnifier, space_shuttle, arrow_left, arrow_right, stop_sign, globe, question_mark]

SMALL_ICONS = {129: document, 132: arrow_right, 133: arrow_left, 134: stop_sign, 135: globe}

# (size, bits) of icon 136's images, in their order.
BADGE_IMAGES = [(32, 1), (48, 4), (32, 4), (16, 4), (48, 8), (32, 8), (16, 8), (48, 32), (32, 24), (16, 32)]


def paletted(picture, size):
    # Palette images get one sample per pixel: hard edges in the palette's own colours.
    return render(picture(size), size, samples=1)


def smooth(picture, size):
    return render(picture(size), size, samples=4)


def assets():
    renderer = GlyphRenderer(MAIN_ICON_FONT, MAIN_ICON_FAMILY)
    files = {"icon128.ico": ico_file([(main_icon(renderer, 128), 32)])}
    for number, picture in SMALL_ICONS.items():
        files[f"icon{number}.ico"] = ico_file([(paletted(picture, size), 4) for size in (32, 16)])
    files["icon136.ico"] = ico_file([(paletted(badge, size) if bits < 8 else smooth(badge, size), bits)
                                     for size, bits in BADGE_IMAGES])
    buttons = [render(picture(16), 16, background=SILVER) for picture in TOOL_BAR_PICTURES]
    strip = [[pixel for button in buttons for pixel in button[y]] for y in range(16)]
    files["bitmap128.bmp"] = bmp_file(strip, 4)
    for size in THEME_SIZES:
        files[f"mainicon-{size}.png"] = png_file(main_icon(renderer, size))
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--output", default=os.path.dirname(os.path.abspath(__file__)),
                        help="folder to write into (default: this script's folder)")
    args = parser.parse_args()
    os.makedirs(args.output, exist_ok=True)
    for name, data in sorted(assets().items()):
        with open(os.path.join(args.output, name), "wb") as file:
            file.write(data)
        print(f"{name}: {len(data)} bytes")


if __name__ == "__main__":
    main()

"""Small flat-vector SVG writer: parts with a thick dark outline and a two-tone shade.

Light comes from the upper left, so every part gets its darker tone on the lower side.
Only the SVG subset nanosvg draws well is used: rect, circle, ellipse, polygon, path (M L Q C A Z),
fills with opacity, round-joined strokes and transforms. No gradients, filters or clip paths.
"""

OUTLINE = "#2b1d16"
STROKE = 4.0


def fmt(v):
    """Numbers with at most two decimals and no trailing zeros, so files stay small and stable."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def hex_rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def rgb_hex(r, g, b):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in (r, g, b))


def shade(c, k=0.76):
    """The cel shadow of a colour: darker and a touch warmer."""
    r, g, b = hex_rgb(c)
    return rgb_hex(r * k + 6, g * k, b * k - 4)


def light(c, k=0.35):
    r, g, b = hex_rgb(c)
    return rgb_hex(r + (255 - r) * k, g + (255 - g) * k, b + (255 - b) * k)


def mix(a, b, t):
    ra, ga, ba = hex_rgb(a)
    rb, gb, bb = hex_rgb(b)
    return rgb_hex(ra + (rb - ra) * t, ga + (gb - ga) * t, ba + (bb - ba) * t)


class Svg:
    def __init__(self, w=128, h=128, view=None):
        self.w, self.h = w, h
        self.view = view or (0, 0, w, h)
        self.items = []
        self.stack = []

    # -- raw elements -------------------------------------------------------------------------
    def add(self, s):
        self.items.append(s)

    def open(self, transform):
        self.add(f'<g transform="{transform}">')
        self.stack.append(transform)

    def close(self):
        self.stack.pop()
        self.add("</g>")

    @staticmethod
    def paint(fill=None, stroke=None, sw=STROKE, op=None):
        a = f' fill="{fill}"' if fill else ' fill="none"'
        if stroke:
            a += f' stroke="{stroke}" stroke-width="{fmt(sw)}" stroke-linejoin="round" stroke-linecap="round"'
        if op is not None and op < 1:
            a += f' opacity="{fmt(op)}"'
        return a

    def rect(self, x, y, w, h, fill, r=0, stroke=OUTLINE, sw=STROKE, op=None):
        rr = f' rx="{fmt(r)}"' if r else ""
        self.add(f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}"{rr}'
                 f'{self.paint(fill, stroke, sw, op)}/>')

    def circle(self, cx, cy, r, fill, stroke=OUTLINE, sw=STROKE, op=None):
        self.add(f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}"{self.paint(fill, stroke, sw, op)}/>')

    def ellipse(self, cx, cy, rx, ry, fill, stroke=OUTLINE, sw=STROKE, op=None):
        self.add(f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="{fmt(rx)}" ry="{fmt(ry)}"'
                 f'{self.paint(fill, stroke, sw, op)}/>')

    def poly(self, pts, fill, stroke=OUTLINE, sw=STROKE, op=None):
        p = " ".join(f"{fmt(x)},{fmt(y)}" for x, y in pts)
        self.add(f'<polygon points="{p}"{self.paint(fill, stroke, sw, op)}/>')

    def path(self, d, fill, stroke=OUTLINE, sw=STROKE, op=None):
        self.add(f'<path d="{d}"{self.paint(fill, stroke, sw, op)}/>')

    def line(self, pts, color=OUTLINE, sw=STROKE, op=None):
        d = "M" + " L".join(f"{fmt(x)} {fmt(y)}" for x, y in pts)
        self.path(d, None, color, sw, op)

    # -- shaded parts ---------------------------------------------------------------------------
    def rpart(self, x, y, w, h, fill, r=4, k=0.45, stroke=OUTLINE, sw=STROKE):
        """A rounded box with its lower part `k` in the shadow tone."""
        self.rect(x, y, w, h, fill, r, stroke, sw)
        if k > 0:
            i = sw / 2
            sh = h * k
            r2 = max(0, min(r - i, (w - 2 * i) / 2, sh))
            self.path(rbox(x + i, y + h - sh, w - 2 * i, sh - i, 0, r2), shade(fill), None)

    def cpart(self, cx, cy, r, fill, k=0.42, stroke=OUTLINE, sw=STROKE):
        """A disc with a shadowed lower segment of depth `k` * diameter."""
        self.circle(cx, cy, r, fill, stroke, sw)
        if k > 0:
            ri = r - sw / 2
            self.path(segment(cx, cy, ri, 2 * ri * (1 - k) - ri), shade(fill), None)

    def epart(self, cx, cy, rx, ry, fill, k=0.42, stroke=OUTLINE, sw=STROKE):
        self.ellipse(cx, cy, rx, ry, fill, stroke, sw)
        if k > 0:
            ri, rj = rx - sw / 2, ry - sw / 2
            self.open(f"translate({fmt(cx)} {fmt(cy)}) scale(1 {fmt(rj / ri)})")
            self.path(segment(0, 0, ri, 2 * ri * (1 - k) - ri), shade(fill), None)
            self.close()

    def ppart(self, pts, fill, shade_pts=None, stroke=OUTLINE, sw=STROKE):
        self.poly(pts, fill, stroke, sw)
        if shade_pts:
            self.poly(shade_pts, shade(fill), None)

    def text(self):
        head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                f'viewBox="{" ".join(fmt(v) for v in self.view)}">')
        return head + "".join(self.items) + "</svg>\n"


def rbox(x, y, w, h, rt, rb):
    """Path of a box with top corners of radius `rt` and bottom corners of radius `rb`."""
    rt = max(0, min(rt, w / 2, h / 2))
    rb = max(0, min(rb, w / 2, h / 2))
    d = f"M{fmt(x + rt)} {fmt(y)} L{fmt(x + w - rt)} {fmt(y)}"
    if rt:
        d += f" Q{fmt(x + w)} {fmt(y)} {fmt(x + w)} {fmt(y + rt)}"
    d += f" L{fmt(x + w)} {fmt(y + h - rb)}"
    if rb:
        d += f" Q{fmt(x + w)} {fmt(y + h)} {fmt(x + w - rb)} {fmt(y + h)}"
    d += f" L{fmt(x + rb)} {fmt(y + h)}"
    if rb:
        d += f" Q{fmt(x)} {fmt(y + h)} {fmt(x)} {fmt(y + h - rb)}"
    d += f" L{fmt(x)} {fmt(y + rt)}"
    if rt:
        d += f" Q{fmt(x)} {fmt(y)} {fmt(x + rt)} {fmt(y)}"
    return d + " Z"


def segment(cx, cy, r, cut):
    """The part of a disc below the horizontal chord at `cy + cut` (cut in (-r, r))."""
    import math
    cut = max(-r + 0.5, min(r - 0.5, cut))
    half = math.sqrt(r * r - cut * cut)
    large = 1 if cut < 0 else 0
    return (f"M{fmt(cx - half)} {fmt(cy + cut)} L{fmt(cx + half)} {fmt(cy + cut)} "
            f"A{fmt(r)} {fmt(r)} 0 {large} 1 {fmt(cx - half)} {fmt(cy + cut)} Z")


def blob(cx, cy, r, n, rng, wobble=0.25):
    """A closed, irregular round outline (bushes, rocks, puddles) as a smooth path."""
    import math
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        rr = r * (1 + rng.uniform(-wobble, wobble))
        pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
    return smooth_closed(pts)


def smooth_closed(pts):
    """A closed quadratic spline through the midpoints of `pts`."""
    n = len(pts)
    mids = [((pts[i][0] + pts[(i + 1) % n][0]) / 2, (pts[i][1] + pts[(i + 1) % n][1]) / 2) for i in range(n)]
    d = f"M{fmt(mids[-1][0])} {fmt(mids[-1][1])}"
    for i in range(n):
        d += f" Q{fmt(pts[i][0])} {fmt(pts[i][1])} {fmt(mids[i][0])} {fmt(mids[i][1])}"
    return d + " Z"

#!/usr/bin/env python3
"""Generates the sprites of the reward features that the other generators do not draw: the gift box
of the chained gifts. Flat vector, thick dark outline, two-tone shading.

    python3 tools/spritegen/gift_sprites.py          # rewrites the files under assets/sprite/
    python3 tools/spritegen/gift_sprites.py --check  # exit 1 when a committed file differs
"""
import importlib.util
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
SPRITES = os.path.join(ROOT, "assets", "sprite")
INK = "#1F2416"

_gen_spec = importlib.util.spec_from_file_location("gen_output", os.path.join(os.path.dirname(__file__), "..", "gen_output.py"))
gen_output = importlib.util.module_from_spec(_gen_spec)
_gen_spec.loader.exec_module(gen_output)


def svg(w, h, comment, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f"  <!-- {comment} -->\n" + "".join("  " + line + "\n" for line in body) + "</svg>\n")


def gift():
    """A gem-cyan box with a gold ribbon and bow, lid slightly wider than the box."""
    return svg(64, 64, "Gift box.", [
        '<ellipse cx="32" cy="58" rx="22" ry="3.5" fill="#000000" opacity="0.25"/>',
        f'<path d="M10 28 H54 V55 A2 2 0 0 1 52 57 H12 A2 2 0 0 1 10 55 Z" fill="#3FC7E0" stroke="{INK}" stroke-width="3.5" stroke-linejoin="round"/>',
        '<path d="M32 28 H54 V55 A2 2 0 0 1 52 57 H32 Z" fill="#2BA3BE"/>',
        f'<path d="M6 20 H58 V30 H6 Z" fill="#5AD6EC" stroke="{INK}" stroke-width="3.5" stroke-linejoin="round"/>',
        '<path d="M32 21.7 H56.3 V28.3 H32 Z" fill="#3FC7E0"/>',
        f'<path d="M27 20 H37 V57 H27 Z" fill="#F4C531" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>',
        '<path d="M32 21.5 H35.5 V55.5 H32 Z" fill="#D9A21B"/>',
        f'<path d="M32 19 C24 6 12 8 16 16 C18 20 26 20 32 19 Z" fill="#F4C531" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>',
        f'<path d="M32 19 C40 6 52 8 48 16 C46 20 38 20 32 19 Z" fill="#D9A21B" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>',
        f'<path d="M6 20 H58 V30 H6 Z M10 30 V55 A2 2 0 0 0 12 57 H52 A2 2 0 0 0 54 55 V30" fill="none" stroke="{INK}" stroke-width="3.5" stroke-linejoin="round"/>',
        '<path d="M12 34 V50" stroke="#FFFFFF" stroke-width="2.5" stroke-linecap="round" opacity="0.55"/>',
    ])


FILES = {"ui/icon_gift.svg": gift}


def main():
    return gen_output.write_or_check({os.path.join(SPRITES, rel): make() for rel, make in FILES.items()}, ROOT)

if __name__ == "__main__":
    sys.exit(main())

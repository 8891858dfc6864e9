#!/usr/bin/env python3
"""Generates the sprites of the gem bank, its keypad, the fund track and the daily pass: cards,
lanes, the amount slider, the keys and their small icons. Flat vector, thick dark outline,
two-tone shading, warm palette; gems cyan, ideas lamp-yellow.

    python3 tools/spritegen/bank_fund_pass_sprites.py          # rewrites the files under assets/sprite/
    python3 tools/spritegen/bank_fund_pass_sprites.py --check  # exit 1 when a committed file differs

Standard library only and deterministic.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lobby_window_sprites as kit  # noqa: E402
from lobby_window_sprites import INK, button, card, emit, rr  # noqa: E402

GEM = "#3FD0E8"
GEM_LOW = "#1E98B8"
GOLD = "#F2B33D"
GOLD_LOW = "#C9831E"


def bank():
    card("ui/bank/card_term.svg", 318, 400, "#FBF4DC", "#F0E4BE", "Term card of the gem bank.", r=16)
    emit("ui/bank/card_dis.svg", 318, 400, "Veil over a term card while another term's deposit runs.", [
        f'<path d="{rr(5, 5, 308, 384, 16)}" fill="#2C2A22" opacity="0.55"/>'])
    card("ui/bank/chip_amount.svg", 300, 80, "#FFFFFF", "#F2EAD3", "Amount chip: white with a light rim.", r=14,
         shade=0.3)
    card("ui/bank/row_info.svg", 620, 58, "#F6EDCF", "#EADDB4", "Row of the detail screen.", r=12, shade=0.35)
    emit("ui/bank/icon_vault.svg", 128, 128, "Vault: a gold strongbox with a cyan gem on its door.", [
        '<ellipse cx="64" cy="116" rx="48" ry="7" fill="#000000" opacity="0.25"/>',
        f'<path d="{rr(14, 30, 100, 80, 12)}" fill="{GOLD}"/>',
        f'<path d="M14 74 H114 V98 A12 12 0 0 1 102 110 H26 A12 12 0 0 1 14 98 Z" fill="{GOLD_LOW}"/>',
        f'<path d="{rr(14, 30, 100, 80, 12)}" fill="none" stroke="{INK}" stroke-width="4"/>',
        f'<path d="M14 52 H114" stroke="{INK}" stroke-width="4"/>',
        f'<path d="M64 58 L80 74 L64 94 L48 74 Z" fill="{GEM}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>',
        f'<path d="M64 58 L72 74 L64 94 Z" fill="{GEM_LOW}"/>',
        '<path d="M24 40 H60" stroke="#FFF4C8" stroke-width="4" stroke-linecap="round" opacity="0.8"/>',
    ])
    emit("ui/bank/icon_keypad.svg", 64, 64, "Keypad: a grid of nine keys.", [
        f'<path d="{rr(6, 6, 52, 52, 8)}" fill="#FFF4E0" stroke="{INK}" stroke-width="3"/>',
        *[f'<rect x="{13 + c * 14}" y="{13 + r * 14}" width="10" height="10" rx="2" fill="{INK}"/>'
          for r in range(3) for c in range(3)],
    ])
    emit("ui/bank/icon_arrow_small.svg", 22, 40, "Arrow from the deposit to the payout.", [
        f'<path d="M4 4 L18 20 L4 36" fill="none" stroke="{INK}" stroke-width="5" stroke-linecap="round" '
        'stroke-linejoin="round"/>'])
    emit("ui/bank/icon_minus.svg", 64, 64, "Minus sign: white bar with a dark outline.", [
        f'<path d="{rr(8, 24, 48, 16, 6)}" fill="#FFFFFF" stroke="{INK}" stroke-width="4"/>'])
    emit("ui/bank/slider_track.svg", 360, 24, "Slider track: a dark trough.", [
        f'<path d="{rr(2, 2, 356, 20, 10)}" fill="#5B5138" stroke="{INK}" stroke-width="3"/>'])
    emit("ui/bank/slider_fill.svg", 360, 24, "Slider fill: gem cyan with a light top.", [
        f'<path d="{rr(2, 2, 356, 20, 10)}" fill="{GEM}"/>',
        f'<path d="M2 13 H358 V12 A10 10 0 0 1 348 22 H12 A10 10 0 0 1 2 12 Z" fill="{GEM_LOW}"/>',
        f'<path d="{rr(2, 2, 356, 20, 10)}" fill="none" stroke="{INK}" stroke-width="3"/>'])
    emit("ui/bank/slider_handle.svg", 64, 64, "Slider handle: a round cream knob.", [
        '<circle cx="32" cy="35" r="26" fill="#000000" opacity="0.3"/>',
        '<circle cx="32" cy="31" r="26" fill="#FFF4E0"/>',
        '<path d="M6 33 A26 26 0 0 0 58 33 Z" fill="#E6D6AE"/>',
        f'<circle cx="32" cy="31" r="26" fill="none" stroke="{INK}" stroke-width="4"/>',
        f'<circle cx="32" cy="31" r="8" fill="{GEM}" stroke="{INK}" stroke-width="3"/>'])
    button("ui/bank/key.svg", 160, 100, "#FFF4E0", "#EADDB4", "#FFFFFF", "Keypad key: cream.", r=18)
    emit("ui/bank/icon_del.svg", 64, 64, "Delete key: a tag pointing left with a cross.", [
        f'<path d="M22 12 H56 A4 4 0 0 1 60 16 V48 A4 4 0 0 1 56 52 H22 L4 32 Z" fill="#E8624A" stroke="{INK}" '
        'stroke-width="4" stroke-linejoin="round"/>',
        '<path d="M30 22 L48 42 M48 22 L30 42" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round"/>'])


def fund():
    card("ui/fund/lane_pay.svg", 200, 160, "#FFE7A8", "#F6D27A", "Fund lane of the step's own reward: lamp yellow.",
         r=14)
    card("ui/fund/lane_free.svg", 200, 160, "#D6F2F6", "#B3E1EA", "Free fund lane: pale cyan.", r=14)
    emit("ui/fund/lane_dis.svg", 200, 160, "Veil over a locked or claimed lane.", [
        f'<path d="{rr(5, 5, 190, 144, 14)}" fill="#2C2A22" opacity="0.45"/>'])
    button("ui/fund/round_tag.svg", 200, 64, "#7C6A3E", "#5E4F2C", "#A8925E", "Round tag over a fund row.", r=14)
    card("ui/fund/caption.svg", 144, 160, "#6E7D3A", "#56632B", "Caption of a fund lane.", r=12, rim="#C9D69A")


def daily_pass():
    card("ui/pass/lane_free.svg", 300, 470, "#3E9FB8", "#2F7F95", "Free lane of the daily pass: gem blue.", r=18,
         rim="#BDEBF5")
    card("ui/pass/lane_pay.svg", 300, 470, "#D9822B", "#B5651B", "Premium lane of the daily pass: warm orange.", r=18,
         rim="#FFD9A0")


def main():
    kit.OUT.clear()
    bank()
    fund()
    daily_pass()
    check = "--check" in sys.argv
    stale = []
    for rel, text in sorted(kit.OUT.items()):
        full = os.path.join(kit.SPRITES, rel)
        old = open(full).read() if os.path.exists(full) else None
        if old == text:
            continue
        if check:
            stale.append(rel)
            continue
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)
    if stale:
        print("out of date:", " ".join(stale))
        sys.exit(1)


if __name__ == "__main__":
    main()

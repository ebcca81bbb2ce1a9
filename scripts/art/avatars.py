#!/usr/bin/env python3
"""Draws the avatars: sixteen for the player (assets/art/avatars/player_NN.svg), eight each for
the computer's male and female opponents (male_NN.svg, female_NN.svg) and six emblems for
either (general_NN.svg).

Each is a head and shoulders on a round-cornered tile; the tile colour, skin tone, hair style
and shirt vary so that every avatar reads apart from its neighbours in the carousel, also at
the small size of the profile panel. Run from the repository root; it rewrites the files.
"""
from pathlib import Path

TILES = ["#2461bf", "#be332c", "#2e9e5b", "#8a4fbf", "#d9822b", "#1f8a8a", "#b83b7a", "#5a6b2f"]
SKINS = ["#f1c7a3", "#d9a066", "#a86b3c", "#6b4226"]
HAIRS = ["#2b1d14", "#7a4a1f", "#e0b04a", "#3a3a3a", "#b5522b"]
SHIRTS = ["#f7f3e8", "#f2b93b", "#1e2a26", "#d9e3f4"]


def hair(style: int, colour: str) -> str:
    if style == 0:  # short crop
        return f'<path d="M78 112q0-52 50-52t50 52q-10-26-50-26t-50 26z" fill="{colour}"/>'
    if style == 1:  # long, falling past the shoulders
        return (f'<path d="M72 120q0-64 56-64t56 64v58q-12 10-24 0v-60q-32-18-64 0v60'
                f'q-12 10-24 0z" fill="{colour}"/>')
    if style == 2:  # a bun on top
        return (f'<circle cx="128" cy="54" r="20" fill="{colour}"/>'
                f'<path d="M80 112q0-50 48-50t48 50q-12-28-48-28t-48 28z" fill="{colour}"/>')
    if style == 3:  # a cap with a peak
        return (f'<path d="M76 106q2-50 52-50t52 50z" fill="{colour}"/>'
                f'<rect x="118" y="98" width="80" height="12" rx="6" fill="{colour}"/>')
    # curls
    return "".join(f'<circle cx="{x}" cy="{y}" r="15" fill="{colour}"/>'
                   for x, y in [(90, 96), (104, 74), (128, 66), (152, 74), (166, 96)])


def avatar(i: int, style: int = -1, beard: bool = False, who: str = "Player avatar") -> str:
    tile = TILES[i % len(TILES)]
    skin = SKINS[(i * 3) % len(SKINS)]
    colour = HAIRS[(i * 2 + i // 5) % len(HAIRS)]
    shirt = SHIRTS[(i + i // 4) % len(SHIRTS)]
    if style < 0:
        style = (i * 3 + i // 8) % 5
    glasses = i % 6 == 4
    parts = [
        '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">',
        f'  <!-- {who} {i + 1}: a head and shoulders on a coloured tile. -->',
        f'  <rect x="0" y="0" width="256" height="256" rx="56" fill="{tile}"/>',
        '  <circle cx="128" cy="128" r="104" fill="#ffffff" fill-opacity="0.12"/>',
        f'  <path d="M40 256q0-70 88-70t88 70z" fill="{shirt}"/>',
        f'  <rect x="112" y="150" width="32" height="40" rx="12" fill="{skin}"/>',
        f'  <ellipse cx="128" cy="116" rx="46" ry="54" fill="{skin}"/>',
        f'  {hair(style, colour)}',
        '  <circle cx="110" cy="120" r="6" fill="#1e2a26"/>',
        '  <circle cx="146" cy="120" r="6" fill="#1e2a26"/>',
        '  <path d="M112 146q16 12 32 0" stroke="#1e2a26" stroke-width="5" fill="none" '
        'stroke-linecap="round"/>',
    ]
    if beard:
        parts.append(f'  <path d="M86 126q2 52 42 52t42-52q-8 26-42 26t-42-26z" fill="{colour}"/>')
    if glasses:
        parts.append('  <path d="M94 120a16 16 0 1 0 32 0a16 16 0 1 0 -32 0M130 120a16 16 0 1 0 '
                     '32 0a16 16 0 1 0 -32 0M126 118h4" stroke="#1e2a26" stroke-width="4" '
                     'fill="none"/>')
    parts.append('</svg>')
    return "\n".join(parts) + "\n"


EMBLEMS = [
    # a die's five
    '<rect x="60" y="60" width="136" height="136" rx="28" fill="#f7f3e8"/>'
    + "".join(f'<circle cx="{x}" cy="{y}" r="13" fill="#1e2a26"/>'
              for x, y in [(92, 92), (164, 92), (128, 128), (92, 164), (164, 164)]),
    # a star
    '<path d="M128 44l24 54 58 6-44 40 13 58-51-30-51 30 13-58-44-40 58-6z" fill="#f2b93b"/>',
    # a coin
    '<circle cx="128" cy="128" r="76" fill="#f2b93b"/><circle cx="128" cy="128" r="58" '
    'fill="none" stroke="#b8860b" stroke-width="8"/>',
    # a clover
    "".join(f'<circle cx="{x}" cy="{y}" r="34" fill="#f7f3e8"/>'
            for x, y in [(128, 92), (92, 128), (164, 128), (128, 164)]),
    # a crown
    '<path d="M56 176l-8-96 48 40 32-64 32 64 48-40-8 96z" fill="#f2b93b"/>',
    # a heart
    '<path d="M128 200q-88-56-88-108a44 44 0 0 1 88-12a44 44 0 0 1 88 12q0 52-88 108z" '
    'fill="#f7f3e8"/>',
]


def emblem(i: int) -> str:
    tile = TILES[(i * 3 + 1) % len(TILES)]
    return "\n".join([
        '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">',
        f'  <!-- Opponent emblem {i + 1}: a plain sign on a coloured tile. -->',
        f'  <rect x="0" y="0" width="256" height="256" rx="56" fill="{tile}"/>',
        f'  {EMBLEMS[i % len(EMBLEMS)]}',
        '</svg>',
    ]) + "\n"


def main() -> None:
    out = Path("assets/art/avatars")
    out.mkdir(parents=True, exist_ok=True)
    for i in range(16):
        (out / f"player_{i + 1:02d}.svg").write_text(avatar(i))
    # Opponents: short hair or a cap, some bearded; long hair, a bun or curls.
    for i in range(8):
        (out / f"male_{i + 1:02d}.svg").write_text(
            avatar(i + 3, style=(0, 3)[i % 2], beard=i % 3 == 1, who="Opponent avatar"))
        (out / f"female_{i + 1:02d}.svg").write_text(
            avatar(i + 5, style=(1, 2, 4)[i % 3], who="Opponent avatar"))
    for i in range(6):
        (out / f"general_{i + 1:02d}.svg").write_text(emblem(i))


if __name__ == "__main__":
    main()

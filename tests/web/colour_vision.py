"""How far apart colours stay for readers with each kind of dichromacy:
the smallest CIELAB distance (CIE76) between any two of them, seen with
normal vision and as Machado, Oliveira and Fernandes model protanopia,
deuteranopia and tritanopia ("A Physiologically-based Model for Simulation
of Color Vision Deficiency", IEEE TVCG 15(6), 2009, severity 1.0, applied
to linear sRGB)."""
import itertools
import math

VISIONS = {
    "normal": ((1, 0, 0), (0, 1, 0), (0, 0, 1)),
    "protanopia": ((0.152286, 1.052583, -0.204868), (0.114503, 0.786281, 0.099216),
                   (-0.003882, -0.048116, 1.051998)),
    "deuteranopia": ((0.367322, 0.860646, -0.227968), (0.280085, 0.672501, 0.047413),
                     (-0.011820, 0.042940, 0.968881)),
    "tritanopia": ((1.255528, -0.076749, -0.178779), (-0.078411, 0.930809, 0.147602),
                   (0.004733, 0.691367, 0.303900)),
}


def _linear(channel):
    value = channel / 255
    return value / 12.92 if value <= 0.04045 else ((value + 0.055) / 1.055) ** 2.4


def _lab(rgb):
    """CIELAB of a linear sRGB colour, D65 white."""
    r, g, b = rgb
    xyz = (0.4124 * r + 0.3576 * g + 0.1805 * b, 0.2126 * r + 0.7152 * g + 0.0722 * b,
           0.0193 * r + 0.1192 * g + 0.9505 * b)
    white = (0.95047, 1.0, 1.08883)
    f = [t ** (1 / 3) if t > 0.008856 else 7.787 * t + 16 / 116 for t in (c / w for c, w in zip(xyz, white))]
    return 116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2])


def seen(colour, vision):
    """The CIELAB colour a reader with that vision sees for '#rrggbb'."""
    rgb = [_linear(int(colour[i:i + 2], 16)) for i in (1, 3, 5)]
    matrix = VISIONS[vision]
    return _lab([min(1.0, max(0.0, sum(row[k] * rgb[k] for k in range(3)))) for row in matrix])


def closest_pairs(colours):
    """For each vision, the smallest distance between two of the colours."""
    return {vision: min(math.dist(seen(a, vision), seen(b, vision)) for a, b in itertools.combinations(colours, 2))
            for vision in VISIONS}

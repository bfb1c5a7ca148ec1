"""The blue bird, left to right across the sky."""
from _birds import bird


def build():
    return bird("birdFly_0", "mainMenu/bird0.png", "mainMenu/wing0.png", (-70, 420), (1040, 455), bob=14)

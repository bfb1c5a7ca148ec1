"""The pink bird, right to left high up (the menu mirrors it)."""
from _birds import bird


def build():
    return bird("birdFly_1", "mainMenu/bird1.png", "mainMenu/wing1.png", (1040, 605), (-70, 590), bob=10)

"""The girl of play station 4."""
from _play import twin


def build():
    return twin("Level3Working4Baby2", "girl")

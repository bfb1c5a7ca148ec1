"""The girl of play station 5."""
from _play import twin


def build():
    return twin("Level3Working5Baby2", "girl")

"""The boy of play station 5."""
from _play import twin


def build():
    return twin("Level3Working5Baby1", "boy")

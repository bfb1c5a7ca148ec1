"""The boy of play station 4."""
from _play import twin


def build():
    return twin("Level3Working4Baby1", "boy")

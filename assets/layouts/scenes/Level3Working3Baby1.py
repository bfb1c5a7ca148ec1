"""The boy of play station 3."""
from _play import twin


def build():
    return twin("Level3Working3Baby1", "boy")

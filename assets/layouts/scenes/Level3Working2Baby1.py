"""The boy of play station 2."""
from _play import twin


def build():
    return twin("Level3Working2Baby1", "boy")

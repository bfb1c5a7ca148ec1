"""The girl on the swing."""
from _play import twin


def build():
    return twin("Level3Working1Baby2", "girl")

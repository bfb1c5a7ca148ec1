"""The meal's baby: the main menu's baby, sitting up in its high chair."""
from _family import baby_in_high_chair


def build():
    return baby_in_high_chair("Level4Boy")

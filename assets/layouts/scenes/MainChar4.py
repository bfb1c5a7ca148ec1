"""The baby in its cradle."""
from _family import baby_in_cradle


def build():
    return baby_in_cradle("MainChar4")

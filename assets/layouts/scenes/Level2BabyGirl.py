"""The room cleaning's girl: the twins' sitting skeleton with her head, dirty from play."""
from _cleaning import baby


def build():
    return baby("Level2BabyGirl", "diaper/girlHead.png")

"""The diaper change's girl: the twins' skeleton with her head and shirt."""
from _diaper import baby


def build():
    return baby("Level1BabyGirl", "diaper/girlHead.png", "diaper/girlShirt.png")

"""The diaper change's boy: the twins' skeleton with his head and shirt."""
from _diaper import baby


def build():
    return baby("Level1BabyBoy", "diaper/boyHead.png", "diaper/boyShirt.png")

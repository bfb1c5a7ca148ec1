"""The dress-up's room figure of the girl: the mirror shows the girl from the hips up (_dressup.py)."""
from _dressup import girl


def build():
    return girl("DressUpBg2", front=False)

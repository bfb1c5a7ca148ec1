"""The dress-up's front figure of the girl, the whole body (_dressup.py)."""
from _dressup import girl


def build():
    return girl("DressUpChar2", front=True)

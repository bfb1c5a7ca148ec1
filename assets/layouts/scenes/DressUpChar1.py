"""The dress-up's front figure of the boy, the whole body (_dressup.py)."""
from _dressup import boy


def build():
    return boy("DressUpChar1", front=True)

"""The dress-up's room figure of the boy: the mirror shows the boy from the hips up (_dressup.py)."""
from _dressup import boy


def build():
    return boy("DressUpBg1", front=False)

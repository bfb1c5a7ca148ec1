"""The rate-us button's timeline."""
from _cornerButton import corner_button


def build():
    return corner_button("Mainrateus", "mainMenu/rateUs.png", wobble=10)

"""The more-apps button's timeline."""
from _cornerButton import corner_button


def build():
    return corner_button("MainmoreFun", "mainMenu/moreApps.png")

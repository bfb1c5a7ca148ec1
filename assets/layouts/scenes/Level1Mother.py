"""The diaper change's mother: the family's mum of the main menu (same
pictures, same "Breathing", "ani1" and "ani2"), as a layout of its own."""
from _family import person


def build():
    return person("Level1Mother", "mainMenu/momBody.png", "mainMenu/momHead.png", "mainMenu/momHeadBlink.png",
                  "mainMenu/armRose.png", shoulder_dx=40, shoulder_y=164, neck_y=160)

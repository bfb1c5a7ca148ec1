"""The meal's mother: the main menu's mum in her pink dress."""
from _family import person


def build():
    return person("Level4Mummy", "mainMenu/momBody.png", "mainMenu/momHead.png", "mainMenu/momHeadBlink.png",
                  "mainMenu/armRose.png", shoulder_dx=40, shoulder_y=164, neck_y=160)

"""The meal's big sister: the main menu's girl in her yellow dress."""
from _family import person


def build():
    return person("Level4Girl", "mainMenu/sisterBody.png", "mainMenu/sisterHead.png", "mainMenu/sisterHeadBlink.png",
                  "mainMenu/armLemon.png", shoulder_dx=26, shoulder_y=112, neck_y=112)

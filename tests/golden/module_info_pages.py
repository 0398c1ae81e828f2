####################################################################################################################
#  Each info page record contains the following fields:
#  1) Info page id (string): used to refer to the page in other files. The prefix ip_ is added to it.
#  2) Info page name (string): displayed in the info page screen as the title of its text.
####################################################################################################################

info_pages = [

("getting_started", "Getting Started", "Walk with WASD and press TAB to leave a scene.^^Good luck!"),
("relationship_guide", "Relations", "Factions remember what you did to their \"friends\"."),
("economy", "Trade and Economy", "Prices depend on supply and demand in each town."),

]
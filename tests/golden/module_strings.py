strings = [

("no_string", "NO STRING!"),
("empty_string", " "),
("yes", "Yes."),
("no", "No."),
("welcome_to_town", "Welcome to {s1}, traveller."),
("guard_says", "The guard says: \"Halt!\""),
("s1_joined_s2", "{s1} has joined {s2}."),
("credits", "Made by the sample module team^Thanks for playing!"),

]
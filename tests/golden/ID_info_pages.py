ip_getting_started = 0
ip_relationship_guide = 1
ip_economy = 2

Stand-in counter

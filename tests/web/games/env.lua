-- What a page gives a script: the system's name, the query string as
-- arguments, and no programs to start (the last line ends the run, 217).
print("ostype=" .. ostype())
print("arguments=[" .. arguments() .. "]")
system("ls -l")
print("not reached")

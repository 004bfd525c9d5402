' a debugger object

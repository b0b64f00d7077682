// The activex group of the legacy-page layer: written on its own branch, merged here.

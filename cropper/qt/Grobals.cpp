#include "Grobals.h"

TGrobals Grobals;

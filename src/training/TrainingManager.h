// A marker component of the training scene; it has no behaviour.
#pragma once

#include "platform/Object.h"

class TrainingManager : public platform::Component {};

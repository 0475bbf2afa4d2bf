/*
 * Applies the stored local angles once, at Start.
 */
#include "rig/ArmRotator.h"

#include "platform/Transform.h"

void ArmRotator::Start() { transform()->SetLocalEulerAngles(rotation); }

// Runs every case in this process, where a crash or hang of the module ends
// the validation with it.
#include "validate/CaseExecutor.h"

namespace kestrow::validate {
namespace {

class InProcess : public CaseExecutor {
public:
    explicit InProcess(const std::string& modulePath) : module_(ModuleUnderTest::Open(modulePath)) {}
    CaseResult Execute(const CaseId& id) override { return RunCase(id, module_); }

private:
    ModuleUnderTest module_;
};

}  // namespace

std::unique_ptr<CaseExecutor> MakeInProcessExecutor(std::string modulePath)
{
    return std::make_unique<InProcess>(std::move(modulePath));
}

}  // namespace kestrow::validate

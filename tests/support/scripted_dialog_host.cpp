#include "support/scripted_dialog_host.h"

#include <stdexcept>

namespace velmora {
namespace {

template <class Answer> Answer takeNext(std::deque<Answer>& answers, const std::string& what) {
    if (answers.empty())
        throw std::logic_error("ScriptedDialogHost: " + what + " was shown, but no answer was queued for it");
    Answer answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}

} // namespace

void ScriptedDialogHost::queueOpen(std::optional<std::string> choice) {
    openAnswers_.push_back(std::move(choice));
}

void ScriptedDialogHost::queueSave(std::optional<std::string> choice) {
    saveAnswers_.push_back(std::move(choice));
}

void ScriptedDialogHost::queueAnswer(ModalResult answer) {
    if (answer != ModalResult::Yes && answer != ModalResult::No && answer != ModalResult::Cancel)
        throw std::logic_error("ScriptedDialogHost: a question box can only answer Yes, No or Cancel");
    questionAnswers_.push_back(answer);
}

std::size_t ScriptedDialogHost::unusedAnswers() const {
    return openAnswers_.size() + saveAnswers_.size() + questionAnswers_.size();
}

void ScriptedDialogHost::discardUnusedAnswers() {
    openAnswers_.clear();
    saveAnswers_.clear();
    questionAnswers_.clear();
}

std::optional<std::string> ScriptedDialogHost::openPicture(const FileDialogRequest& request) {
    calls_.push_back(Call::OpenPicture);
    openRequests_.push_back(request);
    return takeNext(openAnswers_, "the open dialog \"" + request.title + "\"");
}

std::optional<std::string> ScriptedDialogHost::savePicture(const FileDialogRequest& request) {
    calls_.push_back(Call::SavePicture);
    saveRequests_.push_back(request);
    return takeNext(saveAnswers_, "the save dialog \"" + request.title + "\"");
}

ModalResult ScriptedDialogHost::askQuestion(const std::string& caption, const std::string& text,
                                            QuestionButtons buttons) {
    calls_.push_back(Call::Question);
    questions_.push_back({caption, text, buttons});
    const ModalResult answer = takeNext(questionAnswers_, "the question \"" + text + "\"");
    if (answer == ModalResult::Cancel && buttons == QuestionButtons::YesNo)
        throw std::logic_error("ScriptedDialogHost: Cancel was queued for the question \"" + text +
                               "\", which has only Yes and No");
    return answer;
}

void ScriptedDialogHost::showMessage(const std::string& caption, const std::string& text) {
    calls_.push_back(Call::Message);
    messages_.push_back({caption, text});
}

void ScriptedDialogHost::showError(const std::string& caption, const std::string& text) {
    calls_.push_back(Call::Error);
    errors_.push_back({caption, text});
}

} // namespace velmora

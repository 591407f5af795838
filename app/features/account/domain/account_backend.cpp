/*
 * Implements the account backend over HTTP, with the session kept in memory and in two stores. The
 * requests go through call(), which turns error answers into exceptions; the public methods chain
 * them with step(), which passes a failure on, or settle(), which carries on regardless.
 * Successful sign-ins end in adopt(), which sets the tokens, announces the user and lets
 * saveSession() store the refresh token and the identity apart; restore() brings them together
 * again at construction. token() supplies and refreshes the ID token for the contact record and
 * for deleting the account. generation_ keeps a slow restore from replacing a newer session.
 */
#include "features/account/domain/account_backend.h"

#include "core/errors.h"
#include "core/platform/clock.h"
#include "core/storage/shared_prefs.h"
#include "features/account/domain/browser_sign_in.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QPromise>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>

#include <exception>
#include <type_traits>

namespace zarn {

namespace {

// finish() has to follow setException(): it completes the future and lets its continuations run.
template <class R>
void fail(const std::shared_ptr<QPromise<R>>& p, std::exception_ptr e) {
  p->setException(e);
  p->finish();
}

// Runs next(value) on ctx's thread once f has succeeded; any failure of f or of next fails
// p. next finishes p itself (directly or through a later step).
template <class T, class R, class Next>
void step(QFuture<T> f, QObject* ctx, std::shared_ptr<QPromise<R>> p, Next next) {
  // The continuation takes the future itself and not its value, so it runs after a failure too;
  // reading the future then rethrows the failure into the catch below.
  f.then(ctx, [p, next = std::move(next)](QFuture<T> done) mutable {
    try {
      if constexpr (std::is_void_v<T>) {
        // A void future has no value to read, so waiting is what brings its failure out here.
        done.waitForFinished();
        next();
      } else {
        next(done.result());
      }
    } catch (...) {
      fail(p, std::current_exception());
    }
  });
}

// Runs done(ok) once f has finished, whatever its outcome.
template <class T, class Done>
void settle(QFuture<T> f, QObject* ctx, Done done) {
  f.then(ctx, [done = std::move(done)](QFuture<T> d) mutable {
    bool ok = true;
    try {
      d.waitForFinished();
      if constexpr (!std::is_void_v<T>) (void)d.result();
    } catch (...) {
      ok = false;
    }
    // The future is handed over in either case, but its result may be read only when ok is true,
    // since it would throw again otherwise. This call stands outside the try, so done has to see
    // to its own promise.
    done(ok, d);
  });
}

// Started before its future is handed out, so the future counts as running until done() or fail()
// ends it.
template <class R>
std::shared_ptr<QPromise<R>> promise() {
  auto p = std::make_shared<QPromise<R>>();
  p->start();
  return p;
}

template <class R>
void done(const std::shared_ptr<QPromise<R>>& p, R value) {
  p->addResult(std::move(value));
  p->finish();
}

void done(const std::shared_ptr<QPromise<void>>& p) { p->finish(); }

// A null, a missing member and a value of another type all read as no text.
std::optional<QString> optText(const QJsonValue& v) {
  if (v.isString()) return v.toString();
  return std::nullopt;
}

// Writes a missing text as null, which optText() reads back as missing.
QJsonValue jsonText(const std::optional<QString>& t) {
  return t ? QJsonValue(*t) : QJsonValue(QJsonValue::Null);
}

// Encodes a value before it goes into a URL, so that characters such as & or / cannot split the
// query or the path: "a/b" becomes "a%2Fb".
QString enc(const QString& s) { return QString::fromLatin1(QUrl::toPercentEncoding(s)); }

// Both stores are held by reference and must outlive the backend. The object is also the context
// of its continuations, so they run on its thread and can use the members without a lock.
class RestAccount final : public AccountBackend {
public:
  RestAccount(AccountSettings settings, platform::PreferencesStore& prefs,
              platform::CredentialStore& credentials, std::shared_ptr<AccountHttp> http)
      : settings_(std::move(settings)), prefs_(prefs), credentials_(credentials),
        http_(std::move(http)) {
    restore();
  }

  // May still be empty right after construction although a session is stored: restore() usually
  // has to wait for the credential store, and the user then arrives through changes.
  std::optional<AccountUser> currentUser() const override { return user_; }

  QFuture<AccountUser> signIn(const QString& email, const QString& password) override {
    auto p = promise<AccountUser>();
    const QJsonObject body{{"email", email}, {"password", password}, {"returnSecureToken", true}};
    step(call("POST", idt("signInWithPassword"), body), this, p,
         [this, p](const QJsonObject& answer) { adopt(answer, std::nullopt, p); });
    return p->future();
  }

  QFuture<AccountUser> signUp(const QString& email, const QString& password,
                              const QString& name) override {
    // The account is created first, because setting the name needs the ID token from that answer.
    // The name also goes to adopt() as a fallback, so the user carries it even when the update
    // fails.
    auto p = promise<AccountUser>();
    const QJsonObject body{{"email", email}, {"password", password}, {"returnSecureToken", true}};
    step(call("POST", idt("signUp"), body), this, p, [this, p, name](const QJsonObject& answer) {
      const std::optional<QString> fallback =
          name.isEmpty() ? std::nullopt : std::optional<QString>(name);
      if (!fallback) {
        adopt(answer, fallback, p);
        return;
      }
      const QJsonObject update{{"idToken", answer.value("idToken")},
                               {"displayName", name},
                               {"returnSecureToken", false}};
      // The name is best effort: the account exists either way.
      settle(call("POST", idt("update"), update), this,
             [this, p, answer, fallback](bool, const auto&) { adopt(answer, fallback, p); });
    });
    return p->future();
  }

  QFuture<AccountUser> signInWithGoogle() override {
    // Runs the browser sign-in, looks up the user its ID token belongs to and hands tokens and
    // profile to adoptBrowserSignIn(). The nested steps share p, so a failure at any stage ends
    // the one future the caller holds.
    auto p = promise<AccountUser>();
    // call() makes the same check, but this one comes before the browser sign-in starts.
    if (!settings_.configured()) {
      fail(p, std::make_exception_ptr(AccountException(QStringLiteral("generic"))));
      return p->future();
    }
    BrowserSignInOptions options;
    options.provider = QStringLiteral("google");
    options.project = settings_.project;
    options.language = browserSignInLanguage(QLocale::system().name());
    options.timeoutMs = settings_.browserSignInTimeoutMs;
    step(runBrowserSignIn(options), this, p, [this, p](const QJsonObject& answer) {
      const QString idToken = answer.value("idToken").toString();
      const QString refreshToken = answer.value("refreshToken").toString();
      step(call("POST", idt("lookup"), QJsonObject{{"idToken", idToken}}), this, p,
           [this, p, idToken, refreshToken](const QJsonObject& found) {
             // The user id is taken from this lookup, so an answer without a user is a failure
             // here, while adopt() can do without its own lookup.
             const QJsonArray users = found.value("users").toArray();
             if (users.isEmpty() || !users.at(0).isObject())
               throw FormatError(QStringLiteral("The lookup names no user."));
             const QJsonObject first = users.at(0).toObject();
             QJsonObject tokens{{"idToken", idToken}, {"refreshToken", refreshToken}};
             for (const char* key : {"localId", "email", "displayName", "photoUrl"}) {
               const QJsonValue v = first.value(QLatin1String(key));
               // A member that is null or missing stays out, so adopt() sees it as not given.
               if (v.isString()) tokens.insert(QLatin1String(key), v);
             }
             step(adoptBrowserSignIn(tokens), this, p,
                  [p](const AccountUser& user) { done(p, user); });
           });
    });
    return p->future();
  }

  QUrl sitePage(const QString& path) const override { return settings_.sitePage(path); }

  QFuture<AccountUser> adoptBrowserSignIn(const QJsonObject& tokens) override {
    auto p = promise<AccountUser>();
    QJsonObject answer = tokens;
    // Replaces any lifetime in the tokens. Less the 60 seconds adopt() holds back, token() uses
    // the ID token for 2940 seconds before it refreshes.
    answer.insert("expiresIn", "3000");
    adopt(answer, std::nullopt, p);
    return p->future();
  }

  QFuture<void> resetPassword(const QString& email) override {
    auto p = promise<void>();
    const QJsonObject body{{"requestType", "PASSWORD_RESET"}, {"email", email}};
    step(call("POST", idt("sendOobCode"), body), this, p,
         [p](const QJsonObject&) { done(p); });
    return p->future();
  }

  QFuture<void> signOut() override {
    auto p = promise<void>();
    // Memory is cleared before the stores, so the signed-out state does not wait for them. The
    // returned future completes after both removals have been tried.
    forget();
    // Removing the stored session is best effort: the run is signed out either way.
    settle(prefs_.remove(QLatin1String(kAccountSessionKey)), this, [this, p](bool, const auto&) {
      settle(credentials_.remove(QLatin1String(kAccountRefreshItem)), this,
             [p](bool, const auto&) { done(p); });
    });
    return p->future();
  }

  QFuture<void> deleteAccount(const AccountUser& user) override {
    // The contact record goes first, while the account whose token the request needs still exists.
    // A failure there is ignored; a failure to delete the account itself ends p and leaves the
    // user signed in. The local session is cleared last.
    auto p = promise<void>();
    step(token(), this, p, [this, p, user](const std::optional<QString>& idToken) {
      if (!idToken) {
        // Offline is not a stale sign-in: pass the network failure on.
        throw AccountException(lastTokenFailure_ == QLatin1String("network")
                                   ? QStringLiteral("network")
                                   : QStringLiteral("recent"));
      }
      const QString t = *idToken;
      settle(call("DELETE", doc(user.uid, {}), std::nullopt, {}, bearer(t)), this,
             [this, p, t](bool, const auto&) {
               step(call("POST", idt("delete"), QJsonObject{{"idToken", t}}), this, p,
                    [this, p](const QJsonObject&) {
                      step(signOut(), this, p, [p] { done(p); });
                    });
             });
    });
    return p->future();
  }

  QFuture<void> saveContact(const AccountUser& user, const ContactFields& fields) override {
    // Saving is best effort: without a token, or when the request fails, p still completes
    // normally.
    auto p = promise<void>();
    settle(token(), this, [this, p, user, fields](bool ok, QFuture<std::optional<QString>> f) {
      // ok has to be tested first, because reading the result of a failed future throws. An ok
      // future without a token means there is no session, or that the refresh was refused.
      if (!ok || !f.result()) return done(p);
      QStringList keys;
      QJsonObject typed;
      for (const auto& [key, value] : fields) {
        // A skipped field is left out of the mask as well, so the record keeps the value it has.
        if (!value.isValid() || value.isNull()) continue;
        keys.append(key);
        typed.insert(key, contactTypedValue(value));
      }
      // With nothing to write, a request without a mask would clear the whole record.
      if (keys.isEmpty()) return done(p);
      settle(call("PATCH", doc(user.uid, keys), QJsonObject{{"fields", typed}}, {},
                  bearer(*f.result())),
             this, [p](bool, const auto&) { done(p); });
    });
    return p->future();
  }

  QFuture<std::optional<ContactFields>> loadContact(const AccountUser& user) override {
    // No value means the record could not be read; an empty list means it was read and has no
    // fields.
    auto p = promise<std::optional<ContactFields>>();
    settle(token(), this, [this, p, user](bool ok, QFuture<std::optional<QString>> f) {
      if (!ok || !f.result()) return done(p, std::optional<ContactFields>());
      settle(call("GET", doc(user.uid, {}), std::nullopt, {}, bearer(*f.result())), this,
             [p](bool ok, QFuture<QJsonObject> answer) {
               if (!ok) return done(p, std::optional<ContactFields>());
               ContactFields out;
               const QJsonObject fields = answer.result().value("fields").toObject();
               for (auto it = fields.begin(); it != fields.end(); ++it) {
                 const QJsonObject typed = it.value().toObject();
                 if (typed.isEmpty()) continue;
                 // A field arrives as an object whose member is named by the type, such as
                 // {"integerValue": "5"}, so the first member is the value. Booleans stay booleans
                 // and the rest comes back as text: a number that saveContact() wrote is read as
                 // "5".
                 const QJsonValue v = typed.begin().value();
                 out.append({it.key(), v.isBool() ? QVariant(v.toBool())
                                                  : QVariant(v.toVariant().toString())});
               }
               done(p, std::optional<ContactFields>(out));
             });
    });
    return p->future();
  }

private:
  using Headers = QList<QPair<QByteArray, QByteArray>>;

  static Headers bearer(const QString& token) {
    return {{"Authorization", "Bearer " + token.toUtf8()}};
  }

  // Puts the operation after the colon and the key in the query: "signUp" gives a path ending in
  // /v1/accounts:signUp.
  QUrl idt(const char* operation) const {
    return QUrl(settings_.identityBase + QStringLiteral("/v1/accounts:") +
                QLatin1String(operation) + QStringLiteral("?key=") + enc(settings_.apiKey()));
  }

  QUrl tokenUrl() const {
    return QUrl(settings_.tokenBase + QStringLiteral("/v1/token?key=") + enc(settings_.apiKey()));
  }

  QUrl doc(const QString& uid, const QStringList& mask) const {
    QString s = settings_.storeBase + QStringLiteral("/v1/projects/") + enc(settings_.projectId()) +
                QStringLiteral("/databases/(default)/documents/contacts/") + enc(uid);
    QStringList parts;
    // The mask limits a write to the named fields: email and lang give
    // updateMask.fieldPaths=email&updateMask.fieldPaths=lang. Reading and deleting pass an empty
    // mask and get no query.
    for (const QString& k : mask) parts.append(QStringLiteral("updateMask.fieldPaths=") + enc(k));
    if (!parts.isEmpty()) s += QLatin1Char('?') + parts.join(QLatin1Char('&'));
    // The parts have been through enc() already, so the text is read as an encoded URL.
    return QUrl::fromEncoded(s.toUtf8());
  }

  // The common call: a JSON object body (or a form text), the answer as a JSON object.
  // Error answers become AccountException by their message; a body that is not a JSON
  // object fails with FormatError.
  QFuture<QJsonObject> call(const QByteArray& method, const QUrl& url,
                            std::optional<QJsonObject> json, std::optional<QByteArray> form = {},
                            Headers headers = {}) {
    auto p = promise<QJsonObject>();
    if (!settings_.configured()) {
      fail(p, std::make_exception_ptr(AccountException(QStringLiteral("generic"))));
      return p->future();
    }
    AccountHttpRequest req{method, url, std::move(headers), {}};
    // A form takes precedence over a JSON body. With neither, as for GET and DELETE, the request
    // has no body and no content type.
    if (form) {
      req.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/x-www-form-urlencoded")));
      req.body = *form;
    } else if (json) {
      req.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json; charset=utf-8")));
      req.body = QJsonDocument(*json).toJson(QJsonDocument::Compact);
    }
    step(http_->send(req), this, p, [p](const AccountHttpAnswer& a) {
      QStringDecoder decoder(QStringDecoder::Utf8);
      const QString text = decoder(a.body);
      if (decoder.hasError()) throw FormatError(QStringLiteral("The answer is not UTF-8."));
      QJsonObject object;
      // An empty body counts as an empty object, so a success answer that carries nothing is
      // accepted.
      if (!text.isEmpty()) {
        QJsonParseError error{};
        const QJsonDocument d = QJsonDocument::fromJson(text.toUtf8(), &error);
        if (error.error != QJsonParseError::NoError || !d.isObject())
          throw FormatError(QStringLiteral("The answer is not a JSON object."));
        object = d.object();
      }
      // The status is looked at after the body has been parsed: an error answer that is not JSON
      // ends as FormatError, and one without a message as AccountException with "generic". token()
      // treats the two differently.
      if (a.status >= 400) {
        const QJsonValue e = object.value("error");
        const QString message =
            e.isObject() ? e.toObject().value("message").toVariant().toString() : QString();
        throw AccountException(accountErrorCode(message));
      }
      done(p, object);
    });
    return p->future();
  }

  // A valid ID token, refreshed when it is missing or near its end; nothing without a
  // refresh token or when the refresh fails with an account failure.
  QFuture<std::optional<QString>> token() {
    auto p = promise<std::optional<QString>>();
    if (!refreshToken_) {
      done(p, std::optional<QString>());
      return p->future();
    }
    if (idToken_ && platform::clock().now() < expiry_) {
      done(p, idToken_);
      return p->future();
    }
    const QByteArray form = "grant_type=refresh_token&refresh_token=" +
                            QUrl::toPercentEncoding(*refreshToken_);
    // step() would pass every failure on. Here an AccountException ends in an empty result, with
    // its code kept for deleteAccount(), and anything else fails p.
    call("POST", tokenUrl(), std::nullopt, form)
        .then(this, [this, p](QFuture<QJsonObject> f) {
          try {
            const QJsonObject a = f.result();
            idToken_ = a.value("id_token").toString();
            // The answer may bring a new refresh token; without one the present token stays in
            // use.
            if (a.value("refresh_token").isString())
              refreshToken_ = a.value("refresh_token").toString();
            // A lifetime of 3600 gives 3540 seconds of use. The minute held back keeps a token
            // from running out while a request is on its way.
            expiry_ = platform::clock().now().addSecs(tokenLifetime(a.value("expires_in")) - 60);
            // Cleared so that an earlier network failure is not taken for the cause of a later
            // refusal.
            lastTokenFailure_.clear();
            done(p, idToken_);
          } catch (const AccountException& e) {
            lastTokenFailure_ = e.code();
            done(p, std::optional<QString>());
          } catch (...) {
            fail(p, std::current_exception());
          }
        });
    return p->future();
  }

  // Turns a sign-in answer into the session and finishes p with the user.
  void adopt(const QJsonObject& answer, std::optional<QString> name,
             std::shared_ptr<QPromise<AccountUser>> p) {
    // The tokens are set first because the lookup below sends the ID token and saveSession()
    // stores the refresh token.
    idToken_ = answer.value("idToken").toString();
    refreshToken_ = answer.value("refreshToken").toString();
    expiry_ = platform::clock().now().addSecs(tokenLifetime(answer.value("expiresIn")) - 60);
    std::optional<QString> displayName = optText(answer.value("displayName"));
    // The name comes from the lookup if it has one, else from the answer, else from the sign-up
    // form.
    if (!displayName) displayName = name;
    std::optional<QString> photo = optText(answer.value("photoUrl"));
    // Outdates a restore() that still waits for the credential store; it would otherwise put the
    // stored user in place of this one.
    ++generation_;

    // The lookup adds a name and a photo at most, so its failure does not stop the sign-in.
    settle(call("POST", idt("lookup"), QJsonObject{{"idToken", *idToken_}}), this,
           [this, p, answer, displayName, photo](bool ok, QFuture<QJsonObject> f) mutable {
             try {
               if (ok) {
                 // With no users in the answer, at(0) is undefined and becomes an empty object, so
                 // the values known so far stay.
                 const QJsonObject first = f.result().value("users").toArray().at(0).toObject();
                 if (auto n = optText(first.value("displayName"))) displayName = n;
                 if (auto ph = optText(first.value("photoUrl"))) photo = ph;
               }
               const QJsonValue uid = answer.value("localId");
               // The id is the one member a session cannot do without: it names the contact
               // document, and restore() rejects a record that lacks it.
               if (!uid.isString() || uid.toString().isEmpty())
                 throw FormatError(QStringLiteral("The sign-in answer names no user."));
               const AccountUser user{uid.toString(), optText(answer.value("email")),
                                      displayName, photo};
               // The user is announced before the session is stored, so the interface need not
               // wait for the stores; p completes after they have answered.
               setUser(user);
               saveSession(user, p);
             } catch (...) {
               fail(p, std::current_exception());
             }
           });
  }

  // Keeps the session: the refresh token in the credential store, then the identity in
  // the preferences. When the credential store fails, the session lasts for this run and
  // no identity is left in the preferences to be restored without its token.
  void saveSession(const AccountUser& user, std::shared_ptr<QPromise<AccountUser>> p) {
    settle(credentials_.write(QLatin1String(kAccountRefreshItem), refreshToken_.value_or(QString())),
           this, [this, p, user](bool ok, const auto&) {
             if (!ok) {
               notRemembered();
               settle(prefs_.remove(QLatin1String(kAccountSessionKey)), this,
                      [p, user](bool, const auto&) { done(p, user); });
               return;
             }
             settle(prefs_.setString(QLatin1String(kAccountSessionKey), sessionRecord(user)), this,
                    [this, p, user](bool ok, const auto&) {
                      // The token was kept but the identity was not, so the next start finds no
                      // session to restore. The sign-in itself still succeeds.
                      if (!ok) notRemembered();
                      done(p, user);
                    });
           });
  }

  // The stored identity, its members in the order uid, email, name, photo.
  static QString sessionRecord(const AccountUser& u) {
    // The record is put together by hand because QJsonObject sorts its members by key. Wrapping
    // the value in an array lets QJsonDocument do the escaping, and cutting off the first and last
    // byte removes the brackets: ["u1"] becomes "u1", and the member "uid":"u1".
    const auto member = [](const char* key, const QJsonValue& v) {
      QJsonArray a{v};
      const QByteArray inner = QJsonDocument(a).toJson(QJsonDocument::Compact);
      return QByteArray("\"") + key + "\":" + inner.mid(1, inner.size() - 2);
    };
    const QByteArray text = "{" + member("uid", u.uid) + "," + member("email", jsonText(u.email)) +
                            "," + member("name", jsonText(u.displayName)) + "," +
                            member("photo", jsonText(u.photoUrl)) + "}";
    return QString::fromUtf8(text);
  }

  void notRemembered() {
    // One notice is enough for the backend's lifetime, even if later sign-ins fail to be stored as
    // well.
    if (notified_) return;
    notified_ = true;
    QTimer::singleShot(0, this, [this] { emit sessionNotRemembered(); });
  }

  // Reads the stored session once; any failure leaves the backend signed out.
  void restore() {
    const std::optional<QString> text = prefs_.getString(QLatin1String(kAccountSessionKey));
    if (!text) return;
    // Text that is not JSON gives an empty object, and the check of uid then ends the restore.
    const QJsonObject o = QJsonDocument::fromJson(text->toUtf8()).object();
    const QJsonValue uid = o.value("uid");
    if (!uid.isString() || uid.toString().isEmpty()) return;
    for (const char* k : {"email", "name", "photo"}) {
      const QJsonValue v = o.value(QLatin1String(k));
      // A missing or null member is fine, but one of another type makes the whole record invalid.
      if (!v.isUndefined() && !v.isNull() && !v.isString()) return;
    }
    const AccountUser user{uid.toString(), optText(o.value("email")), optText(o.value("name")),
                           optText(o.value("photo"))};
    // Compared again when the credential store answers: a sign-in or sign-out in the meantime has
    // raised generation_, and the stored user is then dropped.
    const int generation = generation_;
    const QJsonValue legacy = o.value("refresh");
    if (legacy.isString() && !legacy.toString().isEmpty()) {
      // An older record kept the token in the preferences: move it to the credential store.
      const QString token = legacy.toString();
      // With the token at hand there is nothing to wait for, so currentUser() gives the user
      // straight after construction.
      refreshToken_ = token;
      user_ = user;
      // Sent from the event loop, because this runs inside the constructor, before anyone can have
      // connected to the signal.
      QTimer::singleShot(0, this, [this, user] { emit changes(user); });
      // The credential store is written first and the record without the token after it, so a
      // failed write cannot pass for a finished move. If the write fails the old record is
      // removed, and the session lasts for this run.
      settle(credentials_.write(QLatin1String(kAccountRefreshItem), token), this,
             [this, user](bool ok, const auto&) {
               if (!ok) {
                 notRemembered();
                 prefs_.remove(QLatin1String(kAccountSessionKey));
               } else {
                 prefs_.setString(QLatin1String(kAccountSessionKey), sessionRecord(user));
               }
             });
      return;
    }
    settle(credentials_.read(QLatin1String(kAccountRefreshItem)), this,
           [this, user, generation](bool ok, QFuture<std::optional<QString>> f) {
             if (!ok || generation != generation_) return;
             const std::optional<QString> token = f.result();
             // An identity without its token cannot make requests, so the backend stays signed
             // out.
             if (!token || token->isEmpty()) return;
             refreshToken_ = token;
             setUser(user);
           });
  }

  void setUser(const std::optional<AccountUser>& user) {
    user_ = user;
    // user_ changes at once and the signal follows from the event loop. The lambda holds its own
    // copy, so two changes in quick succession are announced with their own users.
    QTimer::singleShot(0, this, [this, user] { emit changes(user); });
  }

  void forget() {
    // Makes an unfinished restore() drop its result, which would sign the user in again. expiry_
    // can keep its value, since token() does not look at it without an ID token.
    ++generation_;
    idToken_.reset();
    refreshToken_.reset();
    setUser(std::nullopt);
  }

  AccountSettings settings_;
  platform::PreferencesStore& prefs_;
  platform::CredentialStore& credentials_;
  std::shared_ptr<AccountHttp> http_;
  std::optional<AccountUser> user_;
  std::optional<QString> idToken_;
  std::optional<QString> refreshToken_;
  // Starts in the past, so no ID token counts as valid until an answer has set its lifetime.
  QDateTime expiry_ = QDateTime::fromSecsSinceEpoch(0);
  // The code of the last refused refresh, by which deleteAccount() tells a lost connection from a
  // stale sign-in; empty after a successful refresh.
  QString lastTokenFailure_;
  int generation_ = 0;
  bool notified_ = false;
};

}  // namespace

// Looks for the needle anywhere in the message, because the server may add text to it:
// "WEAK_PASSWORD : too short" gives "weak". The first matching row decides, and a message that
// matches none gives "generic".
QString accountErrorCode(const QString& message) {
  static const struct {
    const char* needle;
    const char* code;
  } table[] = {
      {"EMAIL_EXISTS", "exists"},
      {"WEAK_PASSWORD", "weak"},
      {"INVALID_EMAIL", "email"},
      {"INVALID_LOGIN_CREDENTIALS", "wrong"},
      {"INVALID_PASSWORD", "wrong"},
      {"EMAIL_NOT_FOUND", "wrong"},
      {"CREDENTIAL_TOO_OLD", "recent"},
      {"TOKEN_EXPIRED", "recent"},
  };
  for (const auto& row : table) {
    if (message.contains(QLatin1String(row.needle))) return QLatin1String(row.code);
  }
  return QStringLiteral("generic");
}

// Takes the lifetime in seconds as a number or as text: 1800 and "1800" both give 1800. A missing
// value or text that is not a whole number counts as one hour.
qint64 tokenLifetime(const QJsonValue& value) {
  if (value.isUndefined() || value.isNull()) return 3600;
  // The fixed format without decimals avoids an exponent, which toLongLong() would reject: 1000000
  // would otherwise be written as "1e+06".
  const QString text = value.isDouble() ? QString::number(value.toDouble(), 'f', 0)
                                        : value.toVariant().toString();
  bool ok = false;
  const qint64 n = text.trimmed().toLongLong(&ok);
  // A fraction was rounded away above and shows here as a difference: 1800.5 is not taken as a
  // lifetime and gives 3600.
  if (value.isDouble() && value.toDouble() != double(n)) return 3600;
  return ok ? n : 3600;
}

QString contactTime(const QDateTime& when) {
  // Converted to UTC first, since the Z added at the end claims it: 14:05 at two hours ahead of
  // UTC is written as 12:05:00.000Z after the date.
  return when.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz")) + QLatin1Char('Z');
}

QJsonObject contactTypedValue(const QVariant& value) {
  // Integers travel as text, so 5 gives {"integerValue": "5"}; a 64-bit number could lose digits
  // as a JSON number. Types without a case of their own, such as a double, are stored as their
  // text.
  switch (value.typeId()) {
    case QMetaType::Bool:
      return {{"booleanValue", value.toBool()}};
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
      return {{"integerValue", value.toString()}};
    default:
      return {{"stringValue", value.toString()}};
  }
}

std::unique_ptr<AccountBackend> createAccountBackend(const AccountSettings& settings,
                                                     platform::PreferencesStore& preferences,
                                                     platform::CredentialStore& credentials,
                                                     std::shared_ptr<AccountHttp> http) {
  return std::make_unique<RestAccount>(settings, preferences, credentials, std::move(http));
}

const Provider<AccountBackend> accountBackendProvider(
    QStringLiteral("accountBackendProvider"), [](Scope& scope) -> std::shared_ptr<AccountBackend> {
      // The factory's unique_ptr converts to the shared_ptr a provider returns. The preferences
      // come from the scope, the credential store from the platform.
      return createAccountBackend(readAccountSettings(), scope.read(sharedPrefsProvider),
                                  platform::credentialStore(),
                                  std::make_shared<NetworkAccountHttp>());
    });

}  // namespace zarn

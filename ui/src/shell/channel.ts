// Progress channels: the page registers a handler under an id, sends "__CHANNEL__:<id>" as the
// argument, and the native side calls the receiver below with each message, in order, before
// the command's answer.

const CHANNEL_PREFIX = "__CHANNEL__:";
const RECEIVER_NAME = "__BREVANTY_CHANNEL__";

const openChannels = new Map<number, Channel<never>>();
let lastChannelId = 0;

export class Channel<T = unknown> {
  readonly id: number;
  onmessage: (message: T) => void;

  constructor(onmessage: (message: T) => void = () => {}) {
    installChannelReceiver();
    lastChannelId += 1;
    this.id = lastChannelId;
    this.onmessage = onmessage;
    openChannels.set(this.id, this as Channel<never>);
  }

  // What JSON.stringify writes for a channel inside a command's argument object.
  toJSON(): string {
    return `${CHANNEL_PREFIX}${this.id}`;
  }

  // Stops delivery; messages that arrive later for this id are dropped.
  close(): void {
    openChannels.delete(this.id);
  }
}

// Called by the native side with the channel id and the message as JSON text.
export function deliverChannelMessage(id: number, messageJson: string): void {
  const channel = openChannels.get(id);
  if (!channel) return;
  (channel as Channel<unknown>).onmessage(JSON.parse(messageJson));
}

type ReceiverHost = Record<typeof RECEIVER_NAME, typeof deliverChannelMessage | undefined>;

export function installChannelReceiver(): void {
  const host = window as unknown as ReceiverHost;
  if (host[RECEIVER_NAME] !== deliverChannelMessage) host[RECEIVER_NAME] = deliverChannelMessage;
}
